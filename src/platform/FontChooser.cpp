/*
 * Provides a font chooser dialog built from Qt widgets, or an installed test responder in its
 * place. The dialog keeps a ChosenFont that starts as the caller's initial font. Every change of
 * face, size, style box or colour runs update(), which copies the controls into it and redraws the
 * sample and the colour button. chooseFont shows the dialog modally and returns that ChosenFont
 * only on OK.
 */
#include "platform/FontChooser.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform {

namespace {

// Empty until setFontChooserResponder installs one; while it is empty the real dialog is shown.
FontChooserResponder& fontChooserResponder() {
    static FontChooserResponder r;
    return r;
}

// The platform's font chooser: face, style, size within the limits, underline, strikethrough and colour, with
// a sample of the choice.
class FontChooserDialog : public QDialog {
public:
    FontChooserDialog(QWidget* owner, const ChosenFont& initial, int minSize, int maxSize)
        : QDialog(owner), m_chosen(initial) {
        setObjectName(QStringLiteral("FontChooser"));
        setWindowTitle(QStringLiteral("フォント"));

        m_face = new QFontComboBox(this);
        m_face->setObjectName(QStringLiteral("face"));
        // QFont(face) only requests the face; the box shows whatever family matches it, which
        // update() does not copy back until the user changes the box.
        m_face->setCurrentFont(QFont(initial.face));
        m_size = new QSpinBox(this);
        m_size->setObjectName(QStringLiteral("size"));
        m_size->setRange(minSize, maxSize);
        m_size->setSuffix(QStringLiteral(" pt"));
        // An initial size outside the limits is clamped, e.g. 72 with limits 8..36 becomes 36, and
        // that is the size returned even if nothing else changes.
        m_size->setValue(qBound(minSize, initial.size, maxSize));
        m_chosen.size = m_size->value();

        // Makes one style box with an object name for tests, wired so every toggle runs update().
        const auto check = [this](const char* name, const QString& caption, bool on) {
            auto* box = new QCheckBox(caption, this);
            box->setObjectName(QString::fromLatin1(name));
            box->setChecked(on);
            connect(box, &QCheckBox::toggled, this, [this] { update(); });
            return box;
        };
        m_bold = check("bold", QStringLiteral("太字"), initial.bold);
        m_italic = check("italic", QStringLiteral("斜体"), initial.italic);
        m_underline = check("underline", QStringLiteral("下線"), initial.underline);
        m_strikeout = check("strikeout", QStringLiteral("取り消し線"), initial.strikeout);
        m_colorButton = new QPushButton(this);
        m_colorButton->setObjectName(QStringLiteral("color"));
        // Cancelling Qt's colour dialog gives an invalid colour, which leaves the current one.
        connect(m_colorButton, &QPushButton::clicked, this, [this] {
            const QColor color = QColorDialog::getColor(m_chosen.color, this, QStringLiteral("色の設定"));
            if (color.isValid()) {
                m_chosen.color = color;
                update();
            }
        });

        m_sample = new QLabel(QStringLiteral("サンプル文字 Aaあア亜 123"), this);
        m_sample->setObjectName(QStringLiteral("sample"));
        m_sample->setAlignment(Qt::AlignCenter);
        m_sample->setMinimumSize(320, 80);
        // Needed for the white Window colour that update() sets to show behind the sample.
        m_sample->setAutoFillBackground(true);

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("フォント名"), m_face);
        auto* style = new QHBoxLayout;
        style->addWidget(m_bold);
        style->addWidget(m_italic);
        style->addStretch();
        form->addRow(QStringLiteral("スタイル"), style);
        form->addRow(QStringLiteral("サイズ"), m_size);
        auto* effects = new QHBoxLayout;
        effects->addWidget(m_underline);
        effects->addWidget(m_strikeout);
        effects->addStretch();
        form->addRow(QStringLiteral("文字飾り"), effects);
        form->addRow(QStringLiteral("色"), m_colorButton);
        auto* sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
        auto* sampleLayout = new QVBoxLayout(sampleBox);
        sampleLayout->addWidget(m_sample);
        // Buttons with their own Japanese captions; their roles close the dialog as accepted or
        // rejected, which chooseFont checks.
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(sampleBox);
        layout->addWidget(buttons);

        // Connected after the initial face is set, so that setting does not count as the user's
        // change.
        connect(m_face, &QFontComboBox::currentFontChanged, this, [this] {
            m_faceChanged = true;
            update();
        });
        connect(m_size, &QSpinBox::valueChanged, this, [this] { update(); });
        // Fills m_chosen from the controls and draws the first sample and colour button before the
        // dialog shows.
        update();
    }

    const ChosenFont& chosen() const { return m_chosen; }

private:
    // Reads every control into m_chosen, builds a QFont from it for the sample, keeps the sample
    // white with the chosen colour as text, and shows the colour as a 32 by 14 swatch with its
    // #RRGGBB name in capitals.
    void update() {
        // A face the user did not touch is returned as it came ("MS Pゴシック"), not as the face drawn for it.
        if (m_faceChanged)
            m_chosen.face = m_face->currentFont().family();
        m_chosen.size = m_size->value();
        m_chosen.bold = m_bold->isChecked();
        m_chosen.italic = m_italic->isChecked();
        m_chosen.underline = m_underline->isChecked();
        m_chosen.strikeout = m_strikeout->isChecked();
        QFont font(m_chosen.face);
        font.setPointSize(m_chosen.size);
        font.setBold(m_chosen.bold);
        font.setItalic(m_chosen.italic);
        font.setUnderline(m_chosen.underline);
        font.setStrikeOut(m_chosen.strikeout);
        m_sample->setFont(font);
        QPalette palette = m_sample->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, m_chosen.color);
        m_sample->setPalette(palette);
        QPixmap swatch(32, 14);
        swatch.fill(m_chosen.color);
        m_colorButton->setIcon(QIcon(swatch));
        m_colorButton->setText(m_chosen.color.name().toUpper());
    }

    ChosenFont m_chosen;
    // Set by the first currentFontChanged; from then on the face is the box's family.
    bool m_faceChanged = false;
    QFontComboBox* m_face;
    QSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeout;
    QPushButton* m_colorButton;
    QLabel* m_sample;
};

} // namespace

void setFontChooserResponder(FontChooserResponder r) {
    fontChooserResponder() = std::move(r);
}

// A responder's answer is returned as it is, without the size limits applied.
std::optional<ChosenFont> chooseFont(QWidget* owner, const ChosenFont& initial, int minSize, int maxSize) {
    if (fontChooserResponder())
        return fontChooserResponder()(initial, minSize, maxSize);
    FontChooserDialog dialog(owner, initial, minSize, maxSize);
    // Any result other than Accepted, closing the window included, counts as a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace platform
