#pragma once

#include "game/prompter.h"

namespace kov {

// Asks through a modal QMessageBox with the given title, icon and buttons,
// the texts put in the player's language.
// A box closed without a button (Escape, window close) counts as the
// refusing answer: Cancel or No, or Ok when Ok is the only button.
class MessageBoxPrompter : public Prompter {
public:
    PromptAnswer Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                     PromptButtons buttons) override;
};

} // namespace kov
