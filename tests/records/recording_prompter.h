#pragma once

#include <string>
#include <vector>

#include "game/prompter.h"

namespace kov::test {

// Answers every question at once with the first button and keeps what was
// asked, so a test can check texts, titles and icons.
class RecordingPrompter : public Prompter {
public:
    struct Question {
        std::string strText;
        std::string strTitle;
        PromptIcon icon;
        PromptButtons buttons;
        bool operator==(const Question&) const = default;
    };

    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override
    {
        m_Asked.push_back({strText, strTitle, icon, buttons});
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }

    std::vector<Question> m_Asked;
};

} // namespace kov::test
