#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/prompter.h"

namespace kov::test {

// Keeps every question so that a test can check texts, titles and icons,
// and answers at once: with what the test queued first, else with the
// fixed answer it was made with, else with the box's first button.
class RecordingPrompter : public Prompter {
public:
    struct Question {
        std::string strText;
        std::string strTitle;
        PromptIcon icon;
        PromptButtons buttons;
        bool operator==(const Question&) const = default;
    };

    RecordingPrompter() = default;
    explicit RecordingPrompter(PromptAnswer answer) : m_answer(answer) {}

    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override
    {
        m_asked.push_back({strText, strTitle, icon, buttons});
        if (!m_queued.empty()) {
            const PromptAnswer answer = m_queued.front();
            m_queued.pop_front();
            return answer;
        }
        if (m_answer)
            return *m_answer;
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }

    const std::vector<Question>& Asked() const { return m_asked; }

    std::vector<Question> m_asked;
    std::deque<PromptAnswer> m_queued;

private:
    std::optional<PromptAnswer> m_answer;
};

} // namespace kov::test
