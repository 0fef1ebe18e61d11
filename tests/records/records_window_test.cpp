/*
 * Opens the records window and the name window for real and checks them from scripted steps:
 * captions, the questions asked and the bytes of the save file. Steps are queued on a ModalDriver,
 * which is started before the show call, because that call returns once the window has closed. The
 * base fixture writes a sample save into a temporary folder, loads it and keeps a copy of its
 * tables as the expected values. A second fixture adds a game history holding one won game, to
 * test watching and saving a game from a row.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <variant>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "game/board_geometry.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "label_ink.h"
#include "modal_driver.h"
#include "recording_prompter.h"
#include "dialogs/history_replays.h"
#include "dialogs/kov_inpt.h"
#include "dialogs/kov_recs.h"
#include "records/game_history.h"
#include "records/no_guess_file.h"
#include "records/record_store.h"
#include "records/replay_io.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "records/sjis_text.h"
#include "dialogs/window_pos.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::test::ModalDriver;
using kov::test::ReadBytes;
using Question = kov::test::RecordingPrompter::Question;

// Level used by the tests that need a single table. Levels count from 0, so 2 is the one titled
// "Normal".
constexpr int kLevel = 2;

QString RowName(int nRow, const char* pszKind)
{
    // Rows count from 1 here and are padded to two digits: RowName(3, "RecName") gives
    // "lblRecName03". Callers add "Shadow" at the end for the copy drawn behind it.
    return QStringLiteral("lbl%1%2").arg(pszKind).arg(nRow, 2, 10, QLatin1Char('0'));
}

class RecordsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members, m_save included, are built before SetUp runs, so the file has to be written
        // here before the first load.
        kov::test::WriteBytes(m_strPath, kov::test::SampleSaveBytes());
        std::string strMessage;
        ASSERT_EQ(m_save.LoadSave(strMessage, true), 0);
        // A copy of the tables as loaded. It stays the measure of what was there before, even when
        // the window loads or stores through m_save.
        m_table = m_save.m_records;
    }

    QLabel* Label(const QString& strName) const { return m_frmRecords.findChild<QLabel*>(strName); }
    std::string Caption(const QString& strName) const { return Label(strName)->text().toStdString(); }
    QPushButton* CloseButton() const { return m_frmRecords.findChild<QPushButton*>("btnClose"); }
    QTimer* Timer() const { return m_frmRecords.findChild<QTimer*>("Timer1"); }
    std::function<bool()> RecordsShown() const
    {
        // Returns a check that the driver can poll later instead of the state at this moment. It
        // captures the fixture, so it must not outlive the test.
        return [this] { return m_frmRecords.isVisible(); };
    }
    std::function<bool()> NameAsked() const
    {
        return [this] { return m_frmInputName.isVisible(); };
    }
    // The name is stored and shown once the name window has gone and Close
    // is enabled again.
    std::function<bool()> Stored() const
    {
        // The name window is also hidden during the pause before it opens. The timer and the Close
        // button tell that moment apart from the finished state. The check also holds after a win
        // that asks for no name.
        return [this] { return !m_frmInputName.isVisible() && !Timer()->isActive() && CloseButton()->isEnabled(); };
    }
    void TypeName(const char* pszName)
    {
        auto* pEdit = m_frmInputName.findChild<QLineEdit*>("edtName");
        // Emptied first, so that a name the window has already filled in does not end up in front
        // of the new one. insert() then passes the text through the edit's own validation.
        pEdit->clear();
        pEdit->insert(QString::fromUtf8(pszName));
    }
    // click() does nothing on a disabled button, so pressing Close while it is locked would leave
    // the window open.
    void Press(QWidget& window, const char* pszButton) { window.findChild<QPushButton*>(pszButton)->click(); }

    // Every row as the window shows it, front and shadow alike.
    void ExpectRows(const std::vector<std::pair<std::string, int>>& rows) const
    {
        for (int nRow = 1; nRow <= kov::kRankCount; ++nRow) {
            // The table holds Shift-JIS names of fixed width and the labels show UTF-8 with one
            // blank added: the 12 bytes of "ABC" and nine blanks become a caption of 13
            // characters.
            const std::string strName = kov::SjisToUtf8(rows[nRow - 1].first) + " ";
            const std::string strTime = kov::FormatRecTime(rows[nRow - 1].second);
            EXPECT_EQ(Caption(RowName(nRow, "RecName")), strName) << nRow;
            EXPECT_EQ(Caption(RowName(nRow, "RecName") + "Shadow"), strName) << nRow;
            EXPECT_EQ(Caption(RowName(nRow, "RecTime")), strTime) << nRow;
            EXPECT_EQ(Caption(RowName(nRow, "RecTime") + "Shadow"), strTime) << nRow;
        }
    }
    std::vector<std::pair<std::string, int>> TableRows(const kov::RecordTables& records, int nLevel) const
    {
        // Ranks count from 0 here, so rank 2 is the row labelled 3. Names stay the raw bytes of
        // the table, which lets the same list be compared with the file as well as with the
        // labels.
        std::vector<std::pair<std::string, int>> rows;
        for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
            rows.emplace_back(records.GetRecName(nLevel, nRank), records.GetRecTime(nLevel, nRank));
        }
        return rows;
    }
    // Another running copy stores a record in the level.
    void OtherCopyStores(int nTime, const std::string& strName)
    {
        kov::Random15 random;
        // A second SaveFile on the same path. m_save keeps its old tables in memory, so the new
        // record reaches the window just by way of the file.
        kov::SaveFile other(m_strPath, random);
        std::string strMessage;
        ASSERT_EQ(other.LoadSave(strMessage, true), 0);
        kov::RecordRows rows;
        rows.LoadRows(other.m_records, kLevel);
        // The time has to be good enough for the table, because the returned rank is used directly
        // as an index. The name must come already padded to its 12 bytes.
        const int nRank = kov::InsertRecord(rows, nTime, "");
        rows.m_strRowName[nRank] = strName;
        kov::StoreNewRecord(other, m_lock, kLevel, nRank, true, rows);
    }

    // The folder comes first because the paths below are made from it, and being declared first it
    // is also destroyed last. The windows come after the save, lock and prompter they are given.
    kov::test::TempFolder m_folder;
    std::string m_strPath = m_folder.File("kov_save.dat");
    kov::Random15 m_random;
    kov::SaveFile m_save{m_strPath, m_random};
    kov::SaveLock m_lock{m_folder.Path().string()};
    kov::test::RecordingPrompter m_prompter;
    kov::TfrmInputName m_frmInputName{m_save, m_prompter, QIcon()};
    kov::NoGuessFile m_noGuess{m_folder.File("kov_noguess.dat"), 1734250000};
    kov::TfrmRecords m_frmRecords{m_save, m_noGuess, m_lock, m_prompter, m_frmInputName, QIcon()};
    kov::RecordTables m_table;
};

TEST_F(RecordsWindowTest, FromTheMenuItShowsTheLevelsTable)
{
    // Indexed by level, so there must be a title for each of the kLevelCount levels.
    const char* titles[] = {"Records  -- Very Easy -- ", "Records  -- Easy -- ",      "Records  -- Normal -- ",
                            "Records  -- Hard -- ",      "Records  -- Very Hard -- ", "Records  -- Final Hard -- "};
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        // A fresh driver for each level, with its steps queued and started before the window
        // opens, since ShowFromMenu does not return until Close is pressed.
        ModalDriver driver;
        driver.Then(RecordsShown(), [&] {
            EXPECT_EQ(Caption("lblTitle"), titles[nLevel]);
            EXPECT_EQ(Caption("lblTitleShadow"), titles[nLevel]);
            EXPECT_FALSE(Label("lblCongra")->isVisible());
            EXPECT_FALSE(Label("lblCongraShadow")->isVisible());
            EXPECT_TRUE(CloseButton()->isEnabled());
            EXPECT_EQ(m_frmRecords.focusWidget(), CloseButton());
            EXPECT_FALSE(Timer()->isActive());
            ExpectRows(TableRows(m_table, nLevel));
            Press(m_frmRecords, "btnClose");
        });
        driver.Start();
        m_frmRecords.ShowFromMenu(nLevel, kov::BoardKind::Standard);
        // Close accepts the dialog, and QDialog::Accepted is 1.
        EXPECT_EQ(m_frmRecords.result(), 1);
    }
    // The labels keep their text after the window has closed, so they can still be read here. Rank
    // numbers are padded to two places, followed by a blank.
    EXPECT_EQ(Caption("lblRecord01"), " 1 ");
    EXPECT_EQ(Caption("lblRecord10Shadow"), "10 ");
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(RecordsWindowTest, EveryTitleAndGameClearFitTheirLabels)
{
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        ModalDriver driver;
        driver.Then(RecordsShown(), [&] {
            SCOPED_TRACE(nLevel);
            kov::test::ExpectFits(m_frmRecords, QStringLiteral("lblTitle"));
            // This label is hidden when the window is opened from the menu, but its text and size
            // can be measured all the same.
            kov::test::ExpectFits(m_frmRecords, QStringLiteral("lblCongra"));
            Press(m_frmRecords, "btnClose");
        });
        driver.Start();
        m_frmRecords.ShowFromMenu(nLevel, kov::BoardKind::Standard);
        EXPECT_TRUE(driver.Finished());
    }
}

TEST_F(RecordsWindowTest, ShowsRecordsOtherCopiesStored)
{
    // Stored after SetUp has loaded m_save, so the name can appear in the window only if opening
    // it reads the file again. A time of 1000 takes first place in the sample table.
    OtherCopyStores(1000, "OTHER       ");
    ModalDriver driver;
    driver.Then(RecordsShown(), [&] {
        EXPECT_EQ(Caption(RowName(1, "RecName")), "OTHER        ");
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    m_frmRecords.ShowFromMenu(kLevel, kov::BoardKind::Standard);
}

TEST_F(RecordsWindowTest, WinOutsideTheTenOnlyCongratulates)
{
    ModalDriver driver;
    driver.Then(RecordsShown(), [&] {
        EXPECT_TRUE(Label("lblCongra")->isVisible());
        EXPECT_EQ(Caption("lblCongra"), "Game Clear !! ");
        EXPECT_TRUE(CloseButton()->isEnabled());
        EXPECT_FALSE(Timer()->isActive());
        ExpectRows(TableRows(m_table, kLevel));
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    // Rank 9 is the tenth row. Equalling its time is not enough to enter the table: the older
    // record keeps its place, no name is asked for and the file stays as it was, byte for byte.
    m_frmRecords.ShowAfterWin(kLevel, m_table.GetRecTime(kLevel, 9), kov::BoardKind::Standard, false);
    EXPECT_FALSE(m_frmInputName.isVisible());
    EXPECT_EQ(ReadBytes(m_strPath), kov::test::SampleSaveBytes());
}

TEST_F(RecordsWindowTest, ThirdPlaceIsShownAskedForAfterAPauseAndStored)
{
    // Ten below the third time, which falls between the second and third rows of the sample table,
    // so the new record lands at index 2.
    const int nTime = m_table.GetRecTime(kLevel, 2) - 10;
    std::vector<std::pair<std::string, int>> rows = TableRows(m_table, kLevel);
    // The row as it looks until a name is given: six full-width dashes of two Shift-JIS bytes
    // each, filling the 12 bytes of a name. The old tenth row drops out to keep ten.
    rows.insert(rows.begin() + 2, {"\x81\x7C\x81\x7C\x81\x7C\x81\x7C\x81\x7C\x81\x7C", nTime});
    rows.pop_back();
    QElapsedTimer shown;
    ModalDriver driver;
    driver
        .Then(RecordsShown(),
              [&] {
                  ExpectRows(rows);
                  EXPECT_EQ(Caption(RowName(3, "RecName")), "－－－－－－ ");
                  // Close stays locked while the pause runs and is free again once the name window
                  // is up.
                  EXPECT_FALSE(CloseButton()->isEnabled());
              })
        .Then(NameAsked(),
              [&] {
                  // Eleven ticks of 50 ms, never fewer, however late this
                  // step runs.
                  EXPECT_GE(shown.elapsed(), 500);
                  EXPECT_EQ(m_frmInputName.findChild<QLabel*>("lblRanking")->text(), "Your Record 3rd !!! ");
                  EXPECT_TRUE(CloseButton()->isEnabled());
                  TypeName("ABC");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(Stored(), [&] {
            // The steps hold rows by reference, so this change also sets what the file is compared
            // with after the window has closed.
            rows[2].first = "ABC         ";
            ExpectRows(rows);
            Press(m_frmRecords, "btnClose");
        });
    driver.Start();
    // Started before the window opens, so the measured time covers the whole pause and can come
    // out too long but not too short. Eleven ticks make 550 ms, which leaves 50 ms above the
    // checked bound.
    shown.start();
    m_frmRecords.ShowAfterWin(kLevel, nTime, kov::BoardKind::Standard, false);
    EXPECT_TRUE(driver.Finished());

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    // The table on disk must match the rows on view in raw name bytes and in times, including the
    // rows that moved down.
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        EXPECT_EQ(kov::test::NameAt(bytes, kLevel, nRank), rows[nRank].first) << nRank;
        EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, nRank), rows[nRank].second) << nRank;
    }
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(RecordsWindowTest, CancelStoresNothing)
{
    ModalDriver driver;
    driver.Then(NameAsked(), [&] { Press(m_frmInputName, "btnCancel"); }).Then(Stored(), [&] {
        // After Cancel the window goes back to the old table, without the row it had put in for
        // the pause.
        ExpectRows(TableRows(m_table, kLevel));
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    // A time of 100 would take first place, so the unchanged file is due to Cancel and not to a
    // time that missed the table.
    m_frmRecords.ShowAfterWin(kLevel, 100, kov::BoardKind::Standard, false);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(ReadBytes(m_strPath), kov::test::SampleSaveBytes());
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(RecordsWindowTest, BetterRecordStoredMeanwhileMovesTheNewOneDown)
{
    const int nTime = m_table.GetRecTime(kLevel, 2) - 10;
    ModalDriver driver;
    driver
        .Then(NameAsked(),
              [&] {
                  // Stored while the name window is waiting, when 3rd place has already been
                  // worked out. The 1000 goes in at index 0, so the new record has to be placed
                  // again and ends at index 3.
                  OtherCopyStores(1000, "FASTER      ");
                  TypeName("MINE");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(Stored(), [&] {
            EXPECT_EQ(Caption(RowName(1, "RecName")), "FASTER       ");
            EXPECT_EQ(Caption(RowName(4, "RecName")), "MINE         ");
            Press(m_frmRecords, "btnClose");
        });
    driver.Start();
    m_frmRecords.ShowAfterWin(kLevel, nTime, kov::BoardKind::Standard, false);
    EXPECT_TRUE(driver.Finished());

    const std::vector<std::uint8_t> bytes = ReadBytes(m_strPath);
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 0), "FASTER      ");
    EXPECT_EQ(kov::test::NameAt(bytes, kLevel, 3), "MINE        ");
    EXPECT_EQ(kov::test::TimeAt(bytes, kLevel, 3), nTime);
    // Both places in the text count from 1: index 2 is told as 3 and index 3 as 4.
    const Question expected{"他の人が記録を出したため、順位が、\n3 位から 4 位に変わりました。", "KOVARINE - 順位変更",
                            kov::PromptIcon::Information, kov::PromptButtons::Ok};
    EXPECT_EQ(m_prompter.m_asked, std::vector{expected});
}

TEST_F(RecordsWindowTest, FailedWriteWarnsAndKeepsTheRecordOnView)
{
    ModalDriver driver;
    driver
        .Then(NameAsked(),
              [&] {
                  // A folder in the file's place: the store cannot write.
                  std::filesystem::remove(m_strPath);
                  std::filesystem::create_directory(m_strPath);
                  TypeName("KEPT");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(Stored(), [&] {
            // The record is shown in first place although it never reached the disk.
            EXPECT_EQ(Caption(RowName(1, "RecName")), "KEPT         ");
            Press(m_frmRecords, "btnClose");
        });
    driver.Start();
    m_frmRecords.ShowAfterWin(kLevel, 100, kov::BoardKind::Standard, false);
    EXPECT_TRUE(driver.Finished());
    const Question expected{"ファイル書き込みに失敗しました！\n" + m_strPath + "\n" + std::strerror(EISDIR), "警告",
                            kov::PromptIcon::Warning, kov::PromptButtons::Ok};
    EXPECT_EQ(m_prompter.m_asked, std::vector{expected});
}

// Width in pixels of what a label draws, on its own background.
int InkWidth(QLabel& label)
{
    const QImage image = label.grab().toImage();
    // The top right pixel stands for the background, so the text must not reach that corner.
    const QRgb background = image.pixel(image.width() - 1, 0);
    int nLeft = image.width();
    int nRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        }
    }
    // Counts both outer columns: ink from x = 3 to x = 20 is 18 wide. A label without ink gives a
    // negative number, since nRight stays at -1 and nLeft at the image width.
    return nRight - nLeft + 1;
}

TEST_F(RecordsWindowTest, AmpersandInANameIsShownAsItself)
{
    ModalDriver driver;
    driver
        .Then(NameAsked(),
              [&] {
                  TypeName("A&B");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(Stored(), [&] {
            QLabel* pName = Label(RowName(1, "RecName"));
            EXPECT_EQ(pName->text().toStdString(), "A&B          ");
            const int nWithAmpersand = InkWidth(*pName);
            // Measured in the same label, so font and size are the same for all three texts. The
            // blanks after the name draw nothing and can be left out.
            pName->setText("AB");
            const int nWithout = InkWidth(*pName);
            pName->setText("A&&B");
            const int nDoubled = InkWidth(*pName);
            // A mnemonic would hide the "&" and draw "AB"; a doubled one
            // would draw a single "&".
            EXPECT_GT(nWithAmpersand, nWithout + 5);
            EXPECT_GT(nDoubled, nWithAmpersand + 5);
            Press(m_frmRecords, "btnClose");
        });
    driver.Start();
    m_frmRecords.ShowAfterWin(kLevel, 100, kov::BoardKind::Standard, false);
    EXPECT_TRUE(driver.Finished());
}

TEST_F(RecordsWindowTest, ClosedDuringThePauseStillAsksAndStores)
{
    ModalDriver closing;
    // Closes the window during the pause, before the name has been asked for. ShowAfterWin then
    // returns with the record still waiting for its name.
    closing.Then(RecordsShown(), [&] { m_frmRecords.reject(); });
    closing.Start();
    m_frmRecords.ShowAfterWin(kLevel, 100, kov::BoardKind::Standard, false);
    EXPECT_FALSE(m_frmRecords.isVisible());

    ModalDriver naming;
    naming
        .Then(NameAsked(),
              [&] {
                  TypeName("LATE");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(Stored(), [] {});
    // No blocking show call follows here, so Run() is used in place of Start(), and the file is
    // read as soon as it returns.
    naming.Run();
    EXPECT_EQ(kov::test::NameAt(ReadBytes(m_strPath), kLevel, 0), "LATE        ");
}

TEST_F(RecordsWindowTest, OpeningAgainDuringThePauseFinishesTheRecordFirst)
{
    ModalDriver closing;
    closing.Then(RecordsShown(), [&] { m_frmRecords.reject(); });
    closing.Start();
    m_frmRecords.ShowAfterWin(kLevel, m_table.GetRecTime(kLevel, 2) - 10, kov::BoardKind::Standard, false);

    // Opened from the menu at once, before the pause is over.
    ModalDriver driver;
    driver
        .Then(NameAsked(),
              [&] {
                  // The name is asked for before the records window comes up again, so the table
                  // it then shows already holds the finished record.
                  EXPECT_FALSE(m_frmRecords.isVisible());
                  EXPECT_EQ(m_frmInputName.findChild<QLabel*>("lblRanking")->text(), "Your Record 3rd !!! ");
                  TypeName("PENDING");
                  Press(m_frmInputName, "btnEntry");
              })
        .Then(RecordsShown(), [&] {
            EXPECT_EQ(Caption(RowName(3, "RecName")), "PENDING      ");
            // The pause must not still be running, or the name would be asked for a second time.
            EXPECT_FALSE(Timer()->isActive());
            Press(m_frmRecords, "btnClose");
        });
    driver.Start();
    m_frmRecords.ShowFromMenu(kLevel, kov::BoardKind::Standard);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(kov::test::NameAt(ReadBytes(m_strPath), kLevel, 2), "PENDING     ");
}

TEST_F(RecordsWindowTest, PlaceIsRestoredOnShowAndStoredOnClose)
{
    // Set in the loaded settings before the window is opened, because the place is read when it
    // shows.
    kov::StoreWindowPos(m_save.m_Settings, kov::WindowId::Records, {120, 80});
    QPoint posShown;
    ModalDriver driver;
    driver.Then(RecordsShown(), [&] {
        // Noted before the move below, which changes the place that closing has to store.
        posShown = m_frmRecords.pos();
        m_frmRecords.move(150, 90);
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    m_frmRecords.ShowFromMenu(0, kov::BoardKind::Standard);
    EXPECT_EQ(posShown, QPoint(120, 80));
    const auto pos = kov::RestoreWindowPos(m_save.m_Settings, kov::WindowId::Records, 1, 1, 10000, 10000);
    // Stops the test here when no place was stored, since the lines below read through the
    // optional.
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->nLeft, 150);
    EXPECT_EQ(pos->nTop, 90);
}

} // namespace

namespace {

QFileDialog* SaveDialog()
{
    // The file dialog is a window of its own, so it is looked for among the top-level widgets.
    // Null means it is not open yet, which lets the driver poll for it.
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (auto* pDialog = qobject_cast<QFileDialog*>(pWindow); pDialog != nullptr && pDialog->isVisible())
            return pDialog;
    }
    return nullptr;
}

// A won game as the history would hold it for a top-ten row: a board the
// level can have, so that its replay file reads back.
kov::FinishedGame WonGame(int nLevel, int nTime)
{
    kov::BoardGeometry geo;
    // The geometry supplies the mine count and the cell count used below, so the board follows the
    // level.
    geo.SetLevel(nLevel, kov::kLevelCount);
    kov::FinishedGame game;
    game.nLevel = nLevel;
    game.result = kov::GameResult::Won;
    game.dwTime = static_cast<std::uint32_t>(nTime);
    game.nEndedAt = 1797465600;
    game.mines.assign(static_cast<std::size_t>(geo.m_nCellNum - 7), 0);
    // The first m_nMineNum entries become mines and the rest stay 0, which gives exactly the
    // number of mines the level has.
    std::fill_n(game.mines.begin(), geo.m_nMineNum, 1);
    // A single press, made at the very time the game ended, so the log and dwTime agree.
    game.presses = {{static_cast<std::uint32_t>(nTime), kov::LoggedButton::Left, kov::PressEffect::Opened, 0, 2}};
    return game;
}

class RecordsReplayTest : public RecordsWindowTest {
protected:
    void SetUp() override
    {
        // Has to run first: it loads m_table, from which the game below takes its time.
        RecordsWindowTest::SetUp();
        m_history.OpenAtStart();
        // The game has the level and time of the first row, so that row has a game to watch and
        // the others have none. A result that tests true would mean the game was not stored.
        ASSERT_FALSE(m_history.Store().Record(WonGame(kLevel, m_table.GetRecTime(kLevel, 0))));
        // Watching is reduced to keeping the game, so an empty m_watched means that the callback
        // was never called.
        m_frmRecords.SetReplays(m_history, [this](const kov::FinishedGame& game) { m_watched = game; });
    }

    // The middle of a row, in the window's own coordinates.
    static QPoint RowPoint(int nRank) { return {200, 56 + 32 * nRank + 13}; }

    void DoubleClick(int nRank)
    {
        // Sent to the window itself and not to the label under the point, in the window's
        // coordinates: rank 1 gives (200, 101). sendEvent returns after the handler has run, so
        // callers can check the result at once.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(RowPoint(nRank)),
                          m_frmRecords.mapToGlobal(QPointF(RowPoint(nRank))), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&m_frmRecords, &event);
    }

    kov::GameHistory m_history{m_folder.File("kovarine.db"), m_prompter};
    std::optional<kov::FinishedGame> m_watched;
};

TEST_F(RecordsReplayTest, DoubleClickOnARowWithAGameClosesTheWindowAndWatchesIt)
{
    ModalDriver driver;
    // No step presses Close: the double click alone has to end the window, or ShowFromMenu would
    // not return.
    driver.Then(RecordsShown(), [&] { DoubleClick(0); });
    driver.Start();
    m_frmRecords.ShowFromMenu(kLevel, kov::BoardKind::Standard);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(m_frmRecords.isVisible());
    ASSERT_TRUE(m_watched);
    EXPECT_EQ(m_watched->dwTime, static_cast<std::uint32_t>(m_table.GetRecTime(kLevel, 0)));
    EXPECT_EQ(m_watched->presses.size(), 1u);
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(RecordsReplayTest, ARowWithoutAGameSaysSoAndStaysOpen)
{
    bool bStillOpen = false;
    ModalDriver driver;
    driver.Then(RecordsShown(), [&] {
        DoubleClick(1);
        // Read inside the step, because by the time ShowFromMenu returns the window is closed in
        // any case.
        bStillOpen = m_frmRecords.isVisible();
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    m_frmRecords.ShowFromMenu(kLevel, kov::BoardKind::Standard);
    EXPECT_TRUE(bStillOpen);
    EXPECT_FALSE(m_watched);
    ASSERT_EQ(m_prompter.m_asked.size(), 1u);
    EXPECT_EQ(m_prompter.m_asked[0].strText, kov::kTextNoReplay);
}

TEST_F(RecordsReplayTest, AfterAWinTheRowsAreNotForWatching)
{
    ModalDriver driver;
    driver.Then(Stored(), [&] {
        DoubleClick(0);
        Press(m_frmRecords, "btnClose");
    });
    driver.Start();
    // Equal to the tenth time, so no name is asked for and Close is free at once. The first row
    // does have a game, yet the double click neither watches it nor brings up the message about a
    // missing one.
    m_frmRecords.ShowAfterWin(kLevel, m_table.GetRecTime(kLevel, 9), kov::BoardKind::Standard, false);
    EXPECT_FALSE(m_watched);
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(RecordsReplayTest, RowMenuSavesTheRowsGameUnderItsName)
{
    const std::string strFile = m_folder.File("first.kovr");
    ModalDriver driver;
    // Posted, so that the menu's and the file dialog's own loops run
    // outside the driver's step and it can go on polling.
    driver.Then(RecordsShown(), [&] {
        // postEvent takes ownership of the event, which is why it is made with new and not on the
        // stack.
        QApplication::postEvent(&m_frmRecords, new QContextMenuEvent(QContextMenuEvent::Mouse, RowPoint(0),
                                                                     m_frmRecords.mapToGlobal(RowPoint(0))));
    });
    // Looked up afresh on each call, since the menu may not exist until the row has been clicked.
    const auto menu = [this] { return m_frmRecords.findChild<QMenu*>(QStringLiteral("mnuRecordRow")); };
    driver.Then([&] { return menu() != nullptr && menu()->isVisible(); },
                [&] {
                    QMenu* pMenu = menu();
                    // The second entry is the one that saves. It is made active first, so that the
                    // Return key posted below triggers it.
                    pMenu->setActiveAction(pMenu->actions().at(1));
                    QApplication::postEvent(pMenu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                });
    driver.Then([] { return SaveDialog() != nullptr; },
                [&] {
                    SaveDialog()->selectFile(QString::fromStdString(strFile));
                    // accept() is protected in QFileDialog, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(SaveDialog(), "accept");
                });
    driver.Then(RecordsShown(), [&] { Press(m_frmRecords, "btnClose"); });
    driver.Start();
    m_frmRecords.ShowFromMenu(kLevel, kov::BoardKind::Standard);
    EXPECT_TRUE(driver.Finished());
    const std::variant<kov::Replay, std::string> read = kov::ReadReplayFile(strFile);
    // The variant holds either the replay or an error text. The text is read only when the check
    // fails, so the get cannot throw on success.
    ASSERT_TRUE(std::holds_alternative<kov::Replay>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<kov::Replay>(read).game.dwTime, static_cast<std::uint32_t>(m_table.GetRecTime(kLevel, 0)));
    // The game was stored without a name, so the one in the file comes from the row: turned into
    // UTF-8 and cut after its last character that is not a blank. A name of blanks alone would
    // give an empty string, as npos + 1 wraps to 0.
    EXPECT_EQ(std::get<kov::Replay>(read).strName,
              kov::SjisToUtf8(m_table.GetRecName(kLevel, 0)).substr(
                  0, kov::SjisToUtf8(m_table.GetRecName(kLevel, 0)).find_last_not_of(' ') + 1));
    // Saving a game must not start watching it as well.
    EXPECT_FALSE(m_watched);
}

} // namespace
