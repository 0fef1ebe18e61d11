#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/prompter.h"

namespace kov::test {

// Answers with what the test queued, and fails the test on any question it
// did not expect: with nothing queued, on any question at all.
class QueuedAnswers : public Prompter {
public:
    std::deque<PromptAnswer> m_answers;
    std::vector<std::string> m_asked;

    PromptAnswer Ask(const std::string& strText, const std::string&, PromptIcon, PromptButtons) override
    {
        m_asked.push_back(strText);
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << strText;
            return PromptAnswer::Cancel;
        }
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
};

// Writes every question to stderr, where the parent of a death test reads
// it, and answers at once, since a child has no one to click its box: a
// Yes/No question with m_answer, any other box with OK. m_onAsk runs first.
class EchoPrompter : public Prompter {
public:
    int m_nAsked = 0;
    std::string m_strLastText;
    PromptAnswer m_answer = PromptAnswer::No;
    std::function<void()> m_onAsk;

    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override
    {
        ++m_nAsked;
        m_strLastText = strText;
        if (m_onAsk)
            m_onAsk();
        std::fprintf(stderr, "[%s] %s icon %d buttons %d\n", strTitle.c_str(), strText.c_str(), static_cast<int>(icon),
                     static_cast<int>(buttons));
        return buttons == PromptButtons::YesNo ? m_answer : PromptAnswer::Ok;
    }
};

} // namespace kov::test
