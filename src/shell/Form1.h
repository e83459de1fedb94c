#pragma once

#include "store/SharedState.h"
#include "store/StartupCheck.h"

#include <QDate>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace backup {
class Backups;
}
namespace platform {
class ImageBox;
class Panel;
class PictureBox;
class SingleInstance;
} // namespace platform

namespace service {
class ServiceRecordPage;
}
namespace review {
class ReviewPage;
}
namespace notebook {
class QuoteNotebookPage;
}
namespace maps {
class MapPage;
}
namespace visits {
class ReturnVisitPage;
}
namespace prefs {
class OpeningMusic;
}

namespace shell {

class Form4;
class EditHelpMenus;

// The main window: the top and bottom strips, the side bar of notebook icons, the title strip and the five
// notebook frames, the menus, start-up and shut-down.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    enum class LoadResult { Loaded, SecondInstance, DamagedData, FileProblem };
    // Start-up: refuses a second copy, creates the database when missing, reads the settings, checks the
    // file, opens the record sources and shows today's service record. A file that cannot be used (damaged,
    // read-only, locked by another program) is told in a message of its own and left as it is. The splash
    // window, if given, is closed at its end.
    LoadResult Form_Load(Form4* splash = nullptr);
    void Form_Activate();
    // Shut-down: saves or removes the day's row, writes what else was typed, and closes the database. False
    // when the user chose to stay because something could not be saved; it stays pending in its boxes.
    bool Form_Unload();
    void Form_Resize();

    void Image1_Click(int index);
    void Image1_MouseMove(int index);
    void Picture3_MouseMove();
    void Form_MouseMove();
    void Frame1_MouseMove();
    void a101_Click();
    void a102_Click();
    void a103_Click();
    void a104_Click();
    void a105_Click();
    void a106_Click();
    void a107_Click();
    void a108_Click();
    // Opens the month's report on the month shown in the service record.
    void a109_Click();
    // Puts a backup back in place of the database, after asking and after backing up the records as they
    // are (only while no other program has the file open); the notebook shows today's day afterwards, and a
    // message says it worked. False when nothing was restored.
    bool restoreBackup(const QString& backupPath);
    // The font records of the preferences on every text area they serve, at start and when the properties
    // dialog is confirmed.
    void applyFonts();
    // The side bar, the title strip and the title in the theme of the preferences.
    void paintTheme();

    store::SharedState& state() { return m_state; }
    service::ServiceRecordPage* servicePage() const { return m_service; }
    // The other four notebooks are built when first shown, or first asked for here: one notebook shows at a
    // time, and building all of them, their grids and the fonts their boxes load made up a fifth of the start.
    visits::ReturnVisitPage* visitsPage();
    review::ReviewPage* reviewPage();
    notebook::QuoteNotebookPage* notebookPage();
    maps::MapPage* mapPage();
    // Notebook frame i (0 … 4, Frame3(i)), built first if need be.
    QFrame* notebookFrame(int index);
    EditHelpMenus* editHelpMenus() const { return m_editHelp; }
    QString databasePath() const;

    platform::Panel* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    platform::PictureBox* Picture3 = nullptr;
    platform::PictureBox* Picture9 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QFrame*, 5> Frame3{}; // null until built (see notebookFrame)
    std::array<platform::ImageBox*, 6> Image1{};
    std::array<platform::ImageBox*, 5> Image3{};
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr; // the map buttons' highlight, in the map notebook (null until it is built)
    QMenu* a100 = nullptr;
    std::array<QAction*, 7> a10x{}; // a101 … a107
    QAction* a108 = nullptr;        // restore from a backup
    QAction* a109 = nullptr;        // the month's report

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Installed on the application for the notebook keys alone: they switch notebooks even while a text
    // box, which would take Ctrl+A for itself, has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRegions();
    void buildNotebook(int index);
    // The fonts of the preferences on the text areas of one notebook, once it is built.
    void applyVisitFonts();
    void applyQuoteFonts();
    void buildSideBar();
    void buildMenus();
    void LoadSettingsAtStart();
    void openRecordSources();
    void setTitle(const QString& title);
    // The notebook switch behind Image1_Click; throws StoreError when the notebook cannot be opened.
    void switchNotebook(int index);
    void restoreFromMaximised();
    // Sizes the map notebook's frame to the window, as the map view wants it.
    void fitMapFrame();
    void fitMapNotebook(bool showList = false);
    // Copies the database aside when it changed since the newest backup; a failure is told once a run.
    // Backs the records up through backups, which has compared them with its files already or will.
    void backUpDatabase(backup::Backups& backups);
    // A damaged database at start, with the newest readable backup offered in its place (the damaged file is
    // set aside, never deleted).
    enum class DamagedAnswer { NoBackup, Declined, PutBack };
    DamagedAnswer offerBackupForDamagedFile(const std::function<void()>& closeSplash);
    LoadResult refuseToStart(store::StartupProblem problem, const std::optional<store::StoreError>& error,
                             const std::function<void()>& closeSplash);

    store::SharedState m_state;
    platform::SingleInstance* m_instance = nullptr;
    service::ServiceRecordPage* m_service = nullptr;
    review::ReviewPage* m_review = nullptr;
    notebook::QuoteNotebookPage* m_notebook = nullptr;
    maps::MapPage* m_maps = nullptr;
    EditHelpMenus* m_editHelp = nullptr;
    visits::ReturnVisitPage* m_visits = nullptr;
    std::unique_ptr<prefs::OpeningMusic> m_music;
    QDate m_startDate; // today at start: the visit form's date when its notebook is built
    bool m_unloaded = false;
    bool m_activatedOnce = false;
    bool m_leftForOwnWindow = false;
    bool m_backupFailureTold = false;
};

// The titles the notebooks show in the title strip.
QString notebookTitle(int index);

} // namespace shell
