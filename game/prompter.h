#pragma once

#include <string>

namespace kov {

enum class PromptIcon { Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// Every modal question the game asks goes through here, so the game flow,
// the records and the sound set-up can be driven by tests that answer
// without a nested event loop. Texts are UTF-8.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                             PromptButtons buttons) = 0;
};

} // namespace kov
