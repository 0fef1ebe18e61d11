/*
 * Turns a question in the game's own terms into a Qt message box and the clicked button back into
 * an answer. Ask maps the icon and buttons, blocks in exec until the box closes, then translates
 * the result. When no known button comes back, RefusingAnswer picks the answer from the set of
 * buttons offered.
 */
#include "app/message_box_prompter.h"

#include <QMessageBox>

#include "dialogs/shown_text.h"

namespace kov {

namespace {

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

PromptAnswer RefusingAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::OkCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    }
    return PromptAnswer::Ok;
}

} // namespace

PromptAnswer MessageBoxPrompter::Ask(const std::string& strText, const std::string& strTitle, PromptIcon icon,
                                     PromptButtons buttons)
{
    // QMessageBox takes the title before the text, the reverse of Ask's own order.
    QMessageBox box(IconOf(icon), ShownText(strTitle), ShownText(strText), ButtonsOf(buttons));
    box.exec();
    // With no clicked button, standardButton gives NoButton, which lands in the default case: a
    // YesNo question then yields No.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return RefusingAnswer(buttons);
    }
}

} // namespace kov
