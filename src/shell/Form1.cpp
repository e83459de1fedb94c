#include "shell/Form1.h"

#include "backup/BackupMessages.h"
#include "backup/BackupRules.h"
#include "backup/Backups.h"
#include "backup/RestoreDialog.h"
#include "binding/StoreGuard.h"
#include "maps/MapPage.h"
#include "maps/MapPicture.h"
#include "notebook/QuoteNotebookPage.h"
#include "platform/Clock.h"
#include "platform/ImageBox.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/Panel.h"
#include "platform/PictureBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"
#include "prefs/Form3.h"
#include "prefs/OpeningMusic.h"
#include "prefs/Settings.h"
#include "prefs/ThemePainter.h"
#include "report/MonthReport.h"
#include "review/ReviewPage.h"
#include "service/ServiceRecordPage.h"
#include "shell/EditHelpMenus.h"
#include "shell/Form4.h"
#include "shell/StartupMessages.h"
#include "store/Backup.h"
#include "store/CreateDataBase.h"
#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StartupCheck.h"
#include "store/StoreError.h"
#include "visits/ReturnVisitPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

using platform::px;
using platform::twips;
using platform::twRect;

namespace shell {

namespace {
const QString Caption = QStringLiteral("Derid Ivuz 2004 - Japanese Edition");
const QString AlreadyRunning = QStringLiteral("reraviはすでに開かれているようです・・・");

// The window's inner area: what a window of 11040 × 8700 twips leaves inside its borders, title and menu.
constexpr int InnerWidth = 10920;
constexpr int InnerHeight = 7890;

// Side-bar rows: the icon highlight of row i stands at 360 + 960 × i.
constexpr int SideBarRowTop = 360;
constexpr int SideBarRowPitch = 960;
constexpr int HighlightLeft = 240;
constexpr int HighlightSize = 615;

} // namespace

QString notebookTitle(int index) {
    static const char16_t* const titles[] = {u"　　　奉仕の記録",         u"　　　再訪問の記録",
                                             u"　　　記録の考察・編集",   u"　　　きらきらノート",
                                             u"　　　区域地図－全体地図", u"　　　区域地図－索引"};
    return index >= 0 && index < 6 ? QString::fromUtf16(titles[index]) : QString();
}

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);
    m_state.prefs = prefs::defaultPreferences();
    m_music = std::make_unique<prefs::OpeningMusic>(m_state.prefs);
    m_state.Data1 = new store::RecordSource(QStringLiteral("Data1"), this);
    m_state.Data2 = new store::RecordSource(QStringLiteral("Data2"), this);
    m_state.Data3 = new store::RecordSource(QStringLiteral("Data3"), this);
    m_state.Data4 = new store::RecordSource(QStringLiteral("Data4"), this);
    buildRegions();
    buildSideBar();
    buildMenus();
    qApp->installEventFilter(this);
}

Form1::~Form1() {
    qApp->removeEventFilter(this);
}

QString Form1::databasePath() const {
    return store::databasePath();
}

// ---------------------------------------------------------------------------------------------------------
// Regions

void Form1::buildRegions() {
    auto* client = new platform::Panel(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFrameShape(QFrame::NoFrame);
    setCentralWidget(client);
    // Never smaller than the notebook frames with the strips around them: nothing is cut off unseen.
    client->setMinimumSize(px(InnerWidth), px(InnerHeight));
    connect(client, &platform::Panel::mouseMoved, this, [this] { Form_MouseMove(); });

    Frame1 = new platform::Panel(client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twRect(0, 0, InnerWidth, 615));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAutoFillBackground(true);
    connect(Frame1, &platform::Panel::mouseMoved, this, [this] { Frame1_MouseMove(); });

    Picture3 = new platform::PictureBox(client);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(twRect(120, 600, 1215, 6975));
    Picture3->setBackColor(QColor(214, 226, 242));
    connect(Picture3, &platform::PictureBox::mouseMove, this, [this] { Picture3_MouseMove(); });

    Picture9 = new platform::PictureBox(client);
    Picture9->setObjectName(QStringLiteral("Picture9"));
    Picture9->setGeometry(twRect(1440, 600, 8055, 360));
    Picture9->setBackColor(QColor(214, 226, 242));
    Label1 = new QLabel(Picture9);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twRect(0, 0, 8055, 360));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    Label1->setFont(titleFont); // its colour comes with the theme

    Frame2 = new QFrame(client);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setAutoFillBackground(true);
    Frame2->setGeometry(twRect(0, InnerHeight - 375, InnerWidth, 375));

    // The service record shows at start; the others are built when first needed.
    buildNotebook(0);
    m_service->show();
}

void Form1::buildNotebook(int index) {
    QWidget* client = centralWidget();
    QFrame* page = nullptr;
    switch (index) {
    case 0:
        page = m_service = new service::ServiceRecordPage(m_state, client);
        break;
    case 1:
        page = m_visits = new visits::ReturnVisitPage(m_state, client);
        if (m_startDate.isValid())
            m_visits->setVisitDate(m_startDate);
        applyVisitFonts();
        break;
    case 2:
        page = m_review = new review::ReviewPage(m_state, client);
        break;
    case 3:
        page = m_notebook = new notebook::QuoteNotebookPage(m_state, client);
        applyQuoteFonts();
        break;
    case 4:
        page = m_maps = new maps::MapPage(m_state, client);
        connect(m_maps, &maps::MapPage::titleChanged, this, [this](const QString& title) { setTitle(title); });
        connect(m_maps, &maps::MapPage::mapIndexRequested, this, [this] { Image1_Click(5); });
        Shape2 = m_maps->Shape2;
        m_maps->LoadIndexMapAtStart();
        break;
    default:
        return;
    }
    page->setObjectName(QStringLiteral("Frame3(%1)").arg(index));
    page->setGeometry(twRect(1440, 960, 9375, 6495));
    page->hide();
    // Stacked where it would stand had it been built with the window: under the status strip.
    page->stackUnder(Frame2);
    Frame3[index] = page;
}

QFrame* Form1::notebookFrame(int index) {
    if (index < 0 || index > 4)
        return nullptr;
    if (!Frame3[index])
        buildNotebook(index);
    return Frame3[index];
}

visits::ReturnVisitPage* Form1::visitsPage() {
    notebookFrame(1);
    return m_visits;
}

review::ReviewPage* Form1::reviewPage() {
    notebookFrame(2);
    return m_review;
}

notebook::QuoteNotebookPage* Form1::notebookPage() {
    notebookFrame(3);
    return m_notebook;
}

maps::MapPage* Form1::mapPage() {
    notebookFrame(4);
    return m_maps;
}

void Form1::buildSideBar() {
    static const char16_t* const tips[] = {u" 奉仕の記録 ",     u" 再訪問の記録 ", u" 記録の考察 ",
                                           u" きらきらノート ", u" 区域地図 ",     u" 区域地図-索引"};
    Shape1 = new QFrame(Picture3);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(90, 120, 170); border-radius: 6px; "
                                         "background: rgba(255, 255, 255, 150); }"));
    Shape1->setGeometry(twRect(HighlightLeft, SideBarRowTop, HighlightSize, HighlightSize));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->hide();

    for (int i = 0; i < 6; ++i) {
        const int top = SideBarRowTop + SideBarRowPitch * i;
        Image1[i] = new platform::ImageBox(Picture3);
        Image1[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        Image1[i]->setPixmap(QPixmap(QStringLiteral(":/images/icon%1.png").arg(i)));
        Image1[i]->setGeometry(twRect(HighlightLeft, top, HighlightSize, HighlightSize));
        Image1[i]->setToolTip(QString::fromUtf16(tips[i]));
        Image1[i]->setCursor(Qt::PointingHandCursor);
        connect(Image1[i], &platform::ImageBox::clicked, this, [this, i] { Image1_Click(i); });
        connect(Image1[i], &platform::ImageBox::mouseMoved, this, [this, i] { Image1_MouseMove(i); });
    }
    Image1[5]->hide();

    for (int i = 0; i < 5; ++i) {
        const int row = i; // the map index shares the map's marker
        Image3[i] = new platform::ImageBox(Picture3);
        Image3[i]->setObjectName(QStringLiteral("Image3(%1)").arg(i));
        Image3[i]->setPixmap(QPixmap(QStringLiteral(":/images/marker.png")));
        Image3[i]->setGeometry(
            twRect(HighlightLeft + HighlightSize + 45, SideBarRowTop + SideBarRowPitch * row + 157, 225, 300));
        Image3[i]->setVisible(i == 0);
    }
}

void Form1::buildMenus() {
    a100 = menuBar()->addMenu(QStringLiteral("ノート(&N)"));
    a100->setObjectName(QStringLiteral("a100"));
    struct Item {
        const char16_t* caption;
        QKeySequence keys;
    };
    const Item items[7] = {
        {u"奉仕の記録", QKeySequence(Qt::CTRL | Qt::Key_A)}, {u"再訪問の記録", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {u"記録の考察", QKeySequence(Qt::CTRL | Qt::Key_H)}, {u"きらきらノート", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {u"区域地図", QKeySequence(Qt::CTRL | Qt::Key_E)},   {u"プロパティー", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {u"終了", QKeySequence(Qt::SHIFT | Qt::Key_F4)}};
    for (int i = 0; i < 7; ++i) {
        if (i == 6) {
            // Putting a backup back: an addition of this program's own, above the separator before the exit.
            a108 = a100->addAction(QStringLiteral("バックアップから復元…"));
            a108->setObjectName(QStringLiteral("a108"));
            connect(a108, &QAction::triggered, this, &Form1::a108_Click);
            // The month's report, also of this program's own.
            a109 = a100->addAction(QStringLiteral("月の報告…"));
            a109->setObjectName(QStringLiteral("a109"));
            a109->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
            a109->setShortcutContext(Qt::WindowShortcut);
            connect(a109, &QAction::triggered, this, &Form1::a109_Click);
        }
        if (i == 5 || i == 6) {
            QAction* separator = a100->addSeparator();
            separator->setObjectName(i == 5 ? QStringLiteral("a110") : QStringLiteral("a111"));
        }
        QAction* action = a100->addAction(QString::fromUtf16(items[i].caption));
        action->setObjectName(QStringLiteral("a10%1").arg(i + 1));
        action->setShortcut(items[i].keys);
        // The menu keys work wherever the focus is, also inside a text box.
        action->setShortcutContext(Qt::WindowShortcut);
        a10x[i] = action;
    }
    connect(a10x[0], &QAction::triggered, this, &Form1::a101_Click);
    connect(a10x[1], &QAction::triggered, this, &Form1::a102_Click);
    connect(a10x[2], &QAction::triggered, this, &Form1::a103_Click);
    connect(a10x[3], &QAction::triggered, this, &Form1::a104_Click);
    connect(a10x[4], &QAction::triggered, this, &Form1::a105_Click);
    connect(a10x[5], &QAction::triggered, this, &Form1::a106_Click);
    connect(a10x[6], &QAction::triggered, this, &Form1::a107_Click);
    m_editHelp = new EditHelpMenus(this);
}

// ---------------------------------------------------------------------------------------------------------
// Start-up and shut-down

Form1::LoadResult Form1::Form_Load(Form4* splash) {
    platform::setMsgBoxParent(this);
    const auto closeSplash = [splash] {
        if (splash)
            splash->close();
    };

    // 1. Only one copy runs on a program folder.
    m_instance = new platform::SingleInstance(platform::programFolder(), this);
    if (!m_instance->acquire()) {
        setWindowTitle(QStringLiteral("... duplicate instance."));
        platform::MsgBox(AlreadyRunning, platform::MsgButtons::Ok, platform::MsgIcon::None, platform::ConfirmTitle);
        closeSplash();
        return LoadResult::SecondInstance;
    }
    connect(m_instance, &platform::SingleInstance::activationRequested, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });

    // 2.-4. The database path and today, taken from the clock as a date.
    const QString path = databasePath();
    const QDate today = platform::today();
    m_state.selectedYear = today.year();
    m_state.selectedMonth = today.month();
    m_state.selectedDay = today.day();
    m_state.todayText = today.toString(QStringLiteral("yyyy/MM/dd"));
    m_startDate = today;
    if (m_visits)
        m_visits->setVisitDate(today);

    // 5. A first start creates the database with today's row.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        try {
            store::CreateDataBase(path, m_state.selectedYear, m_state.selectedMonth, m_state.selectedDay);
        } catch (const store::StoreError& e) {
            platform::MsgBox(e.display(), platform::MsgButtons::Ok, platform::MsgIcon::None,
                             QStringLiteral("CreateDataBase"));
        }
    }

    // 6. The window's size.
    resize(px(InnerWidth), px(InnerHeight) + menuBar()->sizeHint().height());

    // 8.-9. Before anything is written, the file is checked: a file that cannot be used is left exactly as it
    // is, and the message says why, in words that fit the cause. This comes before the settings, so that no
    // notice promises to go on when the program is about to end.
    // A file holding, page for page, the records of a copy that passed the whole-file check (the last close
    // checked and copied it) is spared that check; any other is read whole.
    backup::Backups backups(platform::programFolder(), backup::Backups::Comparisons::Remembered);
    const bool checkedBefore = backups.unchangedSinceChecked(path);
    store::StartupCheck check = store::checkDatabaseAtStart(path, !checkedBefore);
    if (check.problem == store::StartupProblem::Damaged) {
        // A damaged file with a readable backup: the user may put that one back, the damaged file kept aside.
        const DamagedAnswer answer = offerBackupForDamagedFile(closeSplash);
        if (answer == DamagedAnswer::Declined)
            return LoadResult::DamagedData;
        if (answer == DamagedAnswer::PutBack) {
            // Other records now: what was compared is forgotten.
            backups = backup::Backups(platform::programFolder(), backup::Backups::Comparisons::Remembered);
            check = store::checkDatabaseAtStart(path);
        }
    }
    if (check.problem != store::StartupProblem::None)
        return refuseToStart(check.problem, check.error, closeSplash);
    // A checked file is copied aside before anything is written to it.
    backUpDatabase(backups);
    if (!checkedBefore)
        backups.noteChecked(path);

    // 7. Settings and fonts.
    LoadSettingsAtStart();

    // 10.-14. Anything failing from here on means the file cannot be used as it is.
    try {
        openRecordSources();
        m_service->Calender(m_state.selectedYear, m_state.selectedMonth);
        m_state.notebookShown[0] = true;
        closeSplash();
        m_service->MarkToday(m_state.selectedDay);
    } catch (const store::StoreError& e) {
        return refuseToStart(store::startupProblemOf(e), e, closeSplash);
    }
    // The window is activated as it opens: this is that first activation.
    Form_Activate();
    m_activatedOnce = true;
    return LoadResult::Loaded;
}

Form1::LoadResult Form1::refuseToStart(store::StartupProblem problem, const std::optional<store::StoreError>& error,
                                       const std::function<void()>& closeSplash) {
    // Nothing is repaired or deleted; the sources let go of the file without writing.
    for (store::RecordSource* source : {m_state.Data1, m_state.Data2, m_state.Data3, m_state.Data4})
        source->Discard();
    m_state.notebookShown[0] = false;
    closeSplash();
    const StartupMessage message = startupMessage(problem, databasePath(), error ? error->display() : QString());
    platform::MsgBox(message.text, platform::MsgButtons::Ok, platform::MsgIcon::None, message.title);
    return problem == store::StartupProblem::Damaged ? LoadResult::DamagedData : LoadResult::FileProblem;
}

void Form1::LoadSettingsAtStart() {
    const prefs::LoadResult result = prefs::loadSettings(m_state.prefs);
    const QString notice = prefs::settingsLoadNotice(result);
    if (!notice.isEmpty())
        platform::MsgBox(notice, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         prefs::settingsNoticeCaption());
    applyFonts();
    // The tune starts on a thread of its own: start-up goes on at once.
    if (m_state.prefs.music)
        m_music->StartOpeningMusic();
}

void Form1::applyFonts() {
    // The memo box, the two visit-text and the two notes boxes, and the two quote boxes.
    const store::Preferences defaults = prefs::defaultPreferences();
    const store::FontRecord& memo = m_state.prefs.fonts[store::MemoFont];
    m_service->applyMemoFont(prefs::fontFromRecord(memo, defaults.fonts[store::MemoFont]),
                             prefs::colorFromRecord(memo, defaults.fonts[store::MemoFont]));
    applyVisitFonts();
    applyQuoteFonts();
}

void Form1::applyVisitFonts() {
    if (!m_visits)
        return;
    const store::Preferences defaults = prefs::defaultPreferences();
    const store::FontRecord& log = m_state.prefs.fonts[store::VisitLogFont];
    const store::FontRecord& info = m_state.prefs.fonts[store::VisitInfoFont];
    m_visits->applyFonts(prefs::fontFromRecord(log, defaults.fonts[store::VisitLogFont]),
                         prefs::colorFromRecord(log, defaults.fonts[store::VisitLogFont]),
                         prefs::fontFromRecord(info, defaults.fonts[store::VisitInfoFont]),
                         prefs::colorFromRecord(info, defaults.fonts[store::VisitInfoFont]));
}

void Form1::applyQuoteFonts() {
    if (!m_notebook)
        return;
    const store::Preferences defaults = prefs::defaultPreferences();
    const store::FontRecord& quote = m_state.prefs.fonts[store::QuoteFont];
    m_notebook->applyFonts(prefs::fontFromRecord(quote, defaults.fonts[store::QuoteFont]),
                           prefs::colorFromRecord(quote, defaults.fonts[store::QuoteFont]));
}

void Form1::paintTheme() {
    prefs::PaintTheme(m_state.prefs.theme, Picture3, Picture9, Label1);
}

void Form1::a106_Click() {
    // The day being entered is finished first, as when the day is left; if it cannot be written the dialog does
    // not open and what was typed stays in its boxes.
    if (m_state.notebookShown[0]) {
        const bool finished = binding::guarded([&] { m_service->leaveDay(); });
        if (!finished)
            return;
    }
    {
        prefs::MainWindowLink link;
        link.textArea = [this](int area) -> QWidget* {
            static const char* const names[] = {"Text1(6)", "Text13", "Text14", "Text6"};
            if (area < 0 || area > 3)
                return nullptr;
            return findChild<QWidget*>(QString::fromLatin1(names[area]));
        };
        link.applyFonts = [this] { applyFonts(); };
        link.paintTheme = [this] { paintTheme(); };
        link.music = m_music.get();
        prefs::Form3 dialog(m_state, std::move(link), this);
        dialog.exec();
    }
    // The sources read the file again (an export used it too) and the day is shown again.
    binding::guarded([&] {
        openRecordSources();
        m_service->MarkToday(m_state.selectedDay);
    });
}

void Form1::openRecordSources() {
    {
        const QScopedValueRollback<bool> suppressed(m_state.suppressChange, true);
        const QScopedValueRollback<bool> disabled(m_state.eventEnable, false);
        store::openRecordSources(m_state, databasePath());
    }
    m_state.eventEnable = true;
    m_state.suppressChange = false;
}

void Form1::Form_Activate() {
    paintTheme();
    if (m_state.notebookShown[0]) {
        setTitle(notebookTitle(0));
        m_service->focusHoursBox();
    }
}

bool Form1::Form_Unload() {
    if (m_unloaded)
        return true;
    // A visit is written only by its button: one typed and not written would be lost without a word.
    if (m_visits && m_visits->holdsUnwrittenVisit() &&
        platform::MsgBox(QStringLiteral("書き込んでいない再訪問の記録があります。\r\n書き込まずに終了しますか・・・"),
                         platform::MsgButtons::YesNoDefaultNo, platform::MsgIcon::Question,
                         platform::ConfirmTitle) != platform::MsgAnswer::Yes) {
        if (!m_state.notebookShown[1])
            Image1_Click(1);
        m_visits->showUnwrittenVisit();
        return false;
    }
    const std::array<store::RecordSource*, 4> sources{m_state.Data1, m_state.Data2, m_state.Data3, m_state.Data4};
    try {
        // 1. The day being shown is left: its time reaches the row, then the row is saved or, holding only
        // defaults, deleted. Whatever else was typed into bound boxes is written too.
        if (m_state.notebookShown[0])
            m_service->leaveDayAtClose();
        for (store::RecordSource* source : sources)
            if (source->isOpen())
                source->UpdateRecord();
    } catch (const store::StoreError& e) {
        // Nothing was taken as saved: answering No keeps the window and what was typed, to try again.
        const QString question = QStringLiteral("入力した内容を保存できませんでした。\r\n") + binding::troubleCause(e) +
                                 QStringLiteral("\r\n保存しないで終了しますか・・・");
        if (platform::MsgBox(question, platform::MsgButtons::YesNoDefaultNo, platform::MsgIcon::Exclamation,
                             platform::ConfirmTitle) != platform::MsgAnswer::Yes)
            return false;
    }
    // 2. The tune stops.
    m_music->stopAtShutdown();
    // 3. The sources let go of the file; what could not be saved is given up, as the user chose.
    for (store::RecordSource* source : sources)
        source->Discard();
    // What this run wrote is checked whole, then copied aside: a damaged file never becomes a backup, and a
    // checked copy spares the next start its own whole-file check. Records that are still, page for page,
    // those of the copy checked last need no second check.
    backup::Backups backups(platform::programFolder(), backup::Backups::Comparisons::Remembered);
    bool checked = backups.unchangedSinceChecked(databasePath()), damaged = false;
    if (!checked) {
        try {
            store::checkDatabaseContents(databasePath());
            checked = true;
        } catch (const store::StoreError& e) {
            damaged = store::startupProblemOf(e) == store::StartupProblem::Damaged; // what the next start would refuse
        }
    }
    if (!damaged)
        backUpDatabase(backups);
    if (checked)
        backups.noteChecked(databasePath());
    m_unloaded = true;
    QCoreApplication::quit();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Backups

void Form1::backUpDatabase(backup::Backups& backups) {
    try {
        backups.backUpIfChanged(databasePath(), platform::now());
    } catch (const store::StoreError& e) {
        // Told once a run; a backup that cannot be written never stops the program.
        if (m_backupFailureTold)
            return;
        m_backupFailureTold = true;
        platform::MsgBox(backup::backupFailedText(backups.folder(), e), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, platform::ConfirmTitle);
    }
}

Form1::DamagedAnswer Form1::offerBackupForDamagedFile(const std::function<void()>& closeSplash) {
    const backup::Backups backups(platform::programFolder());
    const std::optional<backup::Backups::Entry> readable = backups.newestReadable();
    if (!readable)
        return DamagedAnswer::NoBackup;
    closeSplash();
    const QString path = databasePath();
    const QString label = backup::backupLabel(readable->path);
    const QString aside = backup::Backups::asideName(path, platform::now());
    if (platform::MsgBox(backup::damagedWithBackupQuestion(path, label, aside), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, platform::ConfirmTitle) != platform::MsgAnswer::Yes)
        return DamagedAnswer::Declined;
    try {
        store::putBackOverDamaged(readable->path, path, aside);
    } catch (const store::StoreError& e) {
        platform::MsgBox(backup::putBackAtStartFailedText(label, e), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, platform::ConfirmTitle);
        return DamagedAnswer::Declined;
    }
    return DamagedAnswer::PutBack;
}

void Form1::a108_Click() {
    backup::RestoreDialog dialog(backup::Backups(platform::programFolder()).list(), this);
    if (dialog.exec() == QDialog::Accepted)
        restoreBackup(dialog.chosenBackup());
}

void Form1::a109_Click() {
    // The month shown in the service record; the day's hours and minutes reach its minutes first, as when the
    // day is left for the totals.
    if (m_state.notebookShown[0])
        m_service->updateDayMinutes();
    report::MonthReport::open(m_state, m_state.selectedYear, m_state.selectedMonth, this);
}

bool Form1::restoreBackup(const QString& backupPath) {
    const QString label = backup::backupLabel(backupPath);
    // A backup that cannot be read is refused before anything is asked.
    try {
        store::checkBackupContents(backupPath);
    } catch (const store::StoreError&) {
        platform::MsgBox(backup::unreadableBackupText(label), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         platform::ConfirmTitle);
        return false;
    }
    if (platform::MsgBox(backup::restoreQuestion(label), platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                         platform::ConfirmTitle) != platform::MsgAnswer::Yes)
        return false;
    const std::array<store::RecordSource*, 4> sources{m_state.Data1, m_state.Data2, m_state.Data3, m_state.Data4};
    // What was typed reaches its rows first: it goes into the backup of the current records.
    const bool saved = binding::guarded([&] {
        if (m_state.notebookShown[0])
            m_service->leaveDay();
        for (store::RecordSource* source : sources)
            if (source->isOpen())
                source->UpdateRecord();
    });
    if (!saved)
        return false;
    for (store::RecordSource* source : sources)
        source->Close();
    bool restored = false;
    try {
        // Held alone while the records are backed up (log and all) and the backup is put in their place: a
        // file another program has open is not replaced under it.
        store::SoleUse held(databasePath());
        backup::Backups(platform::programFolder()).backUpIfChanged(held, platform::now());
        held.putBack(backupPath);
        restored = true;
    } catch (const store::StoreError& e) {
        platform::MsgBox(backup::restoreFailedText(label, e), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         platform::ConfirmTitle);
    }
    // The records, restored or as they were, are opened again on today's day.
    binding::guarded([&] {
        openRecordSources();
        const QDate today = platform::today();
        m_state.selectedYear = today.year();
        m_state.selectedMonth = today.month();
        m_state.selectedDay = today.day();
        m_service->Calender(m_state.selectedYear, m_state.selectedMonth);
        Image1_Click(0);
    });
    if (restored)
        platform::MsgBox(backup::restoredText(label), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                         platform::ConfirmTitle);
    return restored;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void Form1::a107_Click() {
    close();
}

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_unloaded)
        return;
    // Activation means what it meant on the classic desktop: the first one, and coming back from another window
    // of this program (a dialog). Coming back from another program does not count, so a click into the memo box
    // of the inactive window keeps the focus where the user put it.
    if (isActiveWindow()) {
        if (!m_activatedOnce || m_leftForOwnWindow)
            Form_Activate();
        else
            paintTheme();
        m_activatedOnce = true;
        m_leftForOwnWindow = false;
    } else {
        QWidget* next = QApplication::activeWindow();
        m_leftForOwnWindow = next && !qobject_cast<QMessageBox*>(next);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Layout and notebook switch

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    if (isMinimized())
        return;
    const int outerWidth = twips(frameGeometry().width());
    const int innerWidth = twips(centralWidget()->width());
    const int innerHeight = twips(centralWidget()->height());
    Frame1->resize(px(outerWidth), Frame1->height());
    Frame2->setGeometry(0, px(innerHeight - 375), px(outerWidth), Frame2->height());
    Picture3->resize(Picture3->width(), px(innerHeight - 380));
    Label1->resize(px(innerWidth - 1550), Label1->height());
    Picture9->resize(px(innerWidth - 1600), Picture9->height());
    // The map notebook fills the window; a maximise the window manager carries out later lands here.
    if (Frame3[4] && Frame3[4]->isVisible())
        fitMapNotebook();
    paintTheme();
}

void Form1::fitMapFrame() {
    const int innerWidth = twips(centralWidget()->width());
    const int innerHeight = twips(centralWidget()->height());
    Frame3[4]->resize(px(innerWidth - 1540), px(innerHeight - 1300));
}

// The map frame, and in it the map list while it is shown or the bars fitted to the picture.
void Form1::fitMapNotebook(bool showList) {
    fitMapFrame();
    if (showList || m_maps->List9->isVisibleTo(m_maps))
        m_maps->showMapList(twips(centralWidget()->width()) - 1540, twips(centralWidget()->height()) - 1250);
    else
        m_maps->LayOutMap();
}

void Form1::setTitle(const QString& title) {
    Label1->setText(title);
}

void Form1::restoreFromMaximised() {
    if (isMaximized())
        showNormal();
}

void Form1::a101_Click() {
    Image1_Click(0);
}
void Form1::a102_Click() {
    Image1_Click(1);
}
void Form1::a103_Click() {
    Image1_Click(2);
}
void Form1::a104_Click() {
    Image1_Click(3);
}
void Form1::a105_Click() {
    Image1_Click(4);
}

void Form1::Image1_Click(int index) {
    // A notebook that cannot be opened (another program holds the file, so what was typed cannot be saved first)
    // and was not shown yet leaves the notebook that was shown in front, as it was, instead of an empty page. One
    // already shown when the error came (the quote notebook, its write view in front) stays.
    std::vector<std::pair<QWidget*, bool>> shown;
    for (QWidget* w : std::initializer_list<QWidget*>{
             Frame3[0], Frame3[1], Frame3[2], Frame3[3], Frame3[4], Image3[0], Image3[1], Image3[2], Image3[3],
             Image3[4], Image1[5], m_maps ? m_maps->Label20[0] : nullptr, m_maps ? m_maps->Label20[1] : nullptr})
        if (w)
            shown.emplace_back(w, !w->isHidden());
    const std::array<bool, 6> flags = m_state.notebookShown;
    const QString title = Label1->text();
    const bool suppress = m_state.suppressChange, events = m_state.eventEnable;
    binding::guarded([&] {
        try {
            switchNotebook(index);
        } catch (const store::StoreError&) {
            const int frame = std::min(index, 4);
            if (frame >= 0 && Frame3[frame] && !Frame3[frame]->isHidden())
                throw;
            for (const auto& [w, visible] : shown)
                w->setVisible(visible);
            m_state.notebookShown = flags;
            setTitle(title);
            m_state.suppressChange = suppress;
            m_state.eventEnable = events;
            throw;
        }
    });
}

void Form1::switchNotebook(int index) {
    if (m_state.notebookShown[0])
        m_service->updateDayMinutes();
    if (index >= 0 && index <= 5)
        notebookFrame(std::min(index, 4)); // built before anything is hidden
    for (int i = 0; i < 5; ++i) {
        if (Frame3[i])
            Frame3[i]->hide();
        Image3[i]->hide();
        m_state.notebookShown[i] = false;
    }
    if (m_maps) {
        m_maps->Label20[0]->hide();
        m_maps->Label20[1]->hide();
    }
    Image1[5]->hide();
    if (index < 0 || index > 5)
        return;
    m_state.notebookShown[index] = true;
    m_state.suppressChange = true;
    m_state.eventEnable = true;

    switch (index) {
    case 0: {
        restoreFromMaximised();
        {
            // Cleared after the day is marked, also when marking it fails.
            const auto clear = qScopeGuard([this] { m_state.suppressChange = false; });
            m_service->MarkToday(m_state.selectedDay);
        }
        setTitle(notebookTitle(0));
        Image3[0]->show();
        m_service->LoadDayRecord();
        Frame3[0]->show();
        m_service->focusHoursBox();
        break;
    }
    case 1:
        restoreFromMaximised();
        setTitle(notebookTitle(1));
        m_visits->openNotebook();
        Image3[1]->show();
        Frame3[1]->show();
        break;
    case 2:
        restoreFromMaximised();
        m_review->openOn(m_service->serviceYearShown(), m_state.selectedMonth);
        setTitle(notebookTitle(2));
        Image3[2]->show();
        Frame3[2]->show();
        break;
    case 3:
        restoreFromMaximised();
        setTitle(notebookTitle(3));
        Image3[3]->show();
        Frame3[3]->show();
        m_notebook->openNotebook();
        break;
    case 4:
        showMaximized();
        Image3[4]->show();
        fitMapNotebook();
        Frame3[4]->show();
        Image1[5]->show();
        m_maps->Image2_Click(0);
        m_maps->LayOutMap();
        break;
    case 5:
        Image3[4]->show();
        m_maps->Picture8->hide();
        m_maps->FillMapList();
        Frame3[4]->show();
        Image1[5]->show();
        setTitle(notebookTitle(5));
        fitMapNotebook(true);
        m_state.eventEnable = false;
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Pointer highlights

void Form1::Image1_MouseMove(int index) {
    if (Shape1->isHidden()) {
        Shape1->move(px(HighlightLeft), px(SideBarRowTop + SideBarRowPitch * index));
        Shape1->show();
        Shape1->lower();
    }
}

void Form1::Picture3_MouseMove() {
    Shape1->hide();
    if (Shape2)
        Shape2->hide();
}

void Form1::Form_MouseMove() {
    if (Shape2)
        Shape2->hide();
}

void Form1::Frame1_MouseMove() {
    if (Shape2)
        Shape2->hide();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The notebook keys (Ctrl+A, Ctrl+H, …) switch notebooks even while a text box has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : a10x) {
            if (action->isEnabled() && action->shortcut() == pressed && isActiveWindow()) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace shell
