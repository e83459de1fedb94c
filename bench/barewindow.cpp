// The yardstick of the start-up benchmark: a bare Qt 6 window with a Japanese label, loaded, shown, painted once
// and closed, as the benchmark starts the program's main window.
#include <QApplication>
#include <QLabel>

namespace {
// Counts the paint events of the window.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("奉仕の記録　今日の時間と再訪問"));
    label.resize(736, 580);
    PaintCounter counter;
    label.installEventFilter(&counter);
    label.show();
    for (int i = 0; i < 100 && counter.paints == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    label.close();
    return counter.paints > 0 ? 0 : 1;
}
