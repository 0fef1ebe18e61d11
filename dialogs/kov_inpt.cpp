#include "dialogs/kov_inpt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "dialogs/dialog_style.h"
#include "dialogs/shown_text.h"
#include "dialogs/window_place.h"
#include "game/always_assert.h"
#include "game/player_texts.h"
#include "game/prompter.h"
#include "records/entry_name.h"
#include "records/record_tables.h"
#include "records/save_file.h"
#include "records/sjis_text.h"
#include "render/colours.h"
#include "render/typefaces.h"

namespace kov {

namespace {

// The field holds twelve bytes of CP932, not twelve characters. Checking
// the whole text after each change, rather than filtering keys, keeps
// typing through an input method working: a commit that would not fit
// is refused as a whole.
class NameFieldValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& strInput, int&) const override
    {
        return kov::FitsNameField(strInput.toStdString()) ? Acceptable : Invalid;
    }
};

QFont LabelFont(int nPixelSize) { return kov::DialogFont(kov::kProportionalFace, nPixelSize, true); }

static_assert(kov::kTextRankOrdinals.size() == kov::kRankCount);

// nRank counts from 0 for the first place.
QString RankingCaption(int nRank)
{
    return QString::fromUtf8(kov::kTextYourRecord)
        .arg(QLatin1String(kov::kTextRankOrdinals[static_cast<std::size_t>(nRank)]));
}

} // namespace

TfrmInputName::TfrmInputName(kov::SaveFile& save, kov::Prompter& prompter, const QIcon& icon, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_save(save), m_prompter(prompter), lblCongra(this, QStringLiteral("lblCongra"), QRect(12, 4, 266, 33),
                                                    LabelFont(32), QString::fromUtf8(kov::kTextCongratulations)),
      lblRanking(this, QStringLiteral("lblRanking"), QRect(12, 39, 241, 27), LabelFont(27), RankingCaption(0)),
      lblMessage(this, QStringLiteral("lblMessage"), QRect(12, 64, 232, 27), LabelFont(27),
                 QString::fromUtf8(kov::kTextInputYourName))
{
    setWindowTitle(kov::ShownText(kov::kTitleNameEntry));
    setWindowIcon(icon);
    setFixedSize(372, 149);
    kov::SetWindowBackground(this, kov::clPanel);
    setFont(kov::DialogFont(kov::kProportionalFace, 12, false));

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(28, 96, 217, 41);
    QFont fontEdit = kov::DialogFont(kov::kFixedFace, 32, false);
    fontEdit.setBold(true);
    edtName->setFont(fontEdit);
    edtName->setValidator(new NameFieldValidator(edtName));

    btnCancel = new QPushButton(QString::fromUtf8(kov::kTextNameCancel), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(260, 72, 97, 25);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInputName::btnCancelClick);

    btnEntry = new QPushButton(QString::fromUtf8(kov::kTextNameEntry), this);
    btnEntry->setObjectName(QStringLiteral("btnEntry"));
    btnEntry->setGeometry(260, 108, 97, 29);
    btnEntry->setDefault(true);
    connect(btnEntry, &QPushButton::clicked, this, &TfrmInputName::btnEntryClick);

    setTabOrder(edtName, btnCancel);
    setTabOrder(btnCancel, btnEntry);
}

void TfrmInputName::setVisible(bool bVisible)
{
    // The show handler runs before the window appears, so that it opens
    // where it belongs; a window brought back from the task bar is not
    // shown anew.
    if (bVisible && !isVisible()) {
        FormShow();
    }
    QDialog::setVisible(bVisible);
}

void TfrmInputName::FormShow()
{
    kov::RestoreWindowPlace(*this, m_save, kov::WindowId::NameEntry);
    edtName->setFocus();
    kov::AssertAlways(m_nRank >= 0 && m_nRank < kov::kRankCount, "m_nRank >= 0 && m_nRank < 10", "kov_inpt");
    lblRanking.SetCaption(RankingCaption(m_nRank));
}

void TfrmInputName::keyPressEvent(QKeyEvent* pEvent)
{
    // Only the Cancel button gives a winning time up: Escape, which a
    // dialog takes as cancel, would drop it without a word.
    if (pEvent->matches(QKeySequence::Cancel)) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void TfrmInputName::btnEntryClick()
{
    // setText bypasses the validator; text that CP932 cannot hold counts as
    // no name at all rather than reaching the file half converted.
    const std::string strName = kov::Utf8ToSjis(edtName->text().toStdString()).value_or(std::string());
    if (kov::IsBlankName(strName)) {
        m_prompter.Ask(kov::kTextNoName, kov::kTitleInputError, kov::PromptIcon::Error, kov::PromptButtons::Ok);
        edtName->setFocus();
        return;
    }
    emit rowNameEntered(m_nRank, kov::PadName(strName));
    done(1);
}

void TfrmInputName::btnCancelClick() { done(-1); }

void TfrmInputName::done(int nResult)
{
    kov::StoreWindowPlace(*this, m_save, kov::WindowId::NameEntry);
    QDialog::done(nResult);
}

} // namespace kov
