#include "ContrastDisplay.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTextEdit>
#include <algorithm>
#include <string>

#include "ClassicFaces.h"
#include "Form3.h"

namespace {

constexpr int kMargin = 2;   // from the window's edges, in pixels
constexpr int kPadding = 3;  // around the texts inside their chips

QString SettingsKey() {
    return QStringLiteral("preview/contrast");
}

// The per-user settings file (~/.config/pigmik/pigmik.conf).
QSettings UserSettings() {
    return QSettings(QStringLiteral("pigmik"), QStringLiteral("pigmik"));
}

// Whichever of black and white reads better on the sample's background, on a veil of the other:
// legible over any background, and no louder than it needs to be.
struct Chip {
    QColor ink;
    QColor fill;
};
Chip ChipOn(ColorValue background) {
    // Black's ratio against the background is (L + 0.05) / 0.05, white's 1.05 / (L + 0.05).
    const double l = RelativeLuminance(background) + 0.05;
    const bool dark = l * l >= 1.05 * 0.05;
    QColor fill = dark ? QColor(Qt::white) : QColor(Qt::black);
    fill.setAlpha(dark ? 150 : 120);
    return {dark ? QColor(Qt::black) : QColor(Qt::white), fill};
}

// The reading: a chip as wide as its text at the left of its place. Clicks go through it to the
// sample, so that the window moves from there as from anywhere on the sample.
class ReadoutChip : public QWidget {
  public:
    explicit ReadoutChip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ContrastReadout"));
        setAccessibleName(QStringLiteral("Контраст"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void Set(const QString& text, const Chip& chip) {
        if (text == text_ && chip.ink == chip_.ink && chip.fill == chip_.fill) return;
        text_ = text;
        chip_ = chip;
        update();
    }
    const QString& Text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int width =
            std::min(this->width(), fontMetrics().horizontalAdvance(text_) + 2 * kPadding);
        painter.fillRect(QRect(0, 0, width, height()), chip_.fill);
        painter.setPen(chip_.ink);
        painter.drawText(QRect(kPadding, 0, width - kPadding, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

  private:
    QString text_;
    Chip chip_;
};

// "подобрать": a link-like button in the same chip. It takes no focus, so Tab in the sample still
// keeps the focus there; F3 and the sample's menu do the same from the keyboard.
class FitLink : public QAbstractButton {
  public:
    explicit FitLink(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("ContrastFit"));
        setText(QStringLiteral("подобрать"));
        setAccessibleName(QStringLiteral("Подобрать цвет"));
        setAccessibleDescription(
            QStringLiteral("Ближайший по яркости цвет, дающий AA (или AAA, если AA уже есть)"));
        setToolTip(QStringLiteral(" Ближайший по яркости цвет с достаточным контрастом "));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    void SetChip(const Chip& chip) {
        if (chip.ink == chip_.ink && chip.fill == chip_.fill) return;
        chip_ = chip;
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return {m.horizontalAdvance(text()) + 2 * kPadding, m.height() + 2};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), chip_.fill);
        painter.setPen(chip_.ink);
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    Chip chip_;
};

}  // namespace

ContrastDisplay::ContrastDisplay(Form3& preview) : QObject(&preview), preview_(preview) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ContrastDisplay::Settled);
    // The description is written once the start-up has settled, off the way to the first paint.
    armed_ = changes_;
    settle_.start();
    if (UserSettings().value(SettingsKey(), false).toBool()) Show(true);
}

void ContrastDisplay::SetShown(bool shown) {
    if (shown == shown_) return;
    UserSettings().setValue(SettingsKey(), shown);
    Show(shown);
}

QString ContrastDisplay::ShownText() const {
    return shown_ && readout_ ? static_cast<const ReadoutChip*>(readout_)->Text() : QString();
}

void ContrastDisplay::Show(bool shown) {
    shown_ = shown;
    if (shown_ && !readout_) Build();
    if (!readout_) return;
    if (shown_) {
        Place();
        Refresh();
    }
    readout_->setVisible(shown_);
    fitButton_->setVisible(shown_);
}

// Made at the first showing only, so that a user who never asks pays nothing for them.
void ContrastDisplay::Build() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    font = WithClassicFace(font);
    readout_ = new ReadoutChip(&preview_);
    readout_->setFont(font);
    fitButton_ = new FitLink(&preview_);
    fitButton_->setFont(font);
    connect(fitButton_, &QAbstractButton::clicked, this, &ContrastDisplay::FitAsked);
    // In a window shrunk to the grip's size the grip still takes the press.
    preview_.Text2->raise();
}

void ContrastDisplay::Changed() {
    ++changes_;
    note_.clear();
    if (!settle_.isActive()) {
        armed_ = changes_;
        settle_.start();
    }
    if (shown_) Refresh();
}

void ContrastDisplay::Place() {
    if (!readout_) return;
    const QSize area = preview_.size();
    const QSize button = fitButton_->sizeHint();
    const int y = std::max(0, area.height() - button.height() - kMargin);
    const int buttonX =
        std::max(kMargin, area.width() - preview_.Text2->width() - kMargin - button.width());
    fitButton_->setGeometry(buttonX, y, button.width(), button.height());
    readout_->setGeometry(kMargin, y, std::max(0, buttonX - 2 * kMargin), button.height());
}

void ContrastDisplay::NoteFit(const ContrastFit& fit) {
    const QString level = QString::fromStdString(LevelText(fit.goal));
    note_ = fit.outcome == ContrastFit::AlreadyThere
                ? QStringLiteral("уже %1").arg(level)
                : QStringLiteral("нет цвета с %1 на оси яркости").arg(level);
    if (shown_) Refresh();
    Announce(Description());
}

void ContrastDisplay::AddMenuItems(QMenu& menu) {
    menu.addSeparator();
    QAction* show = menu.addAction(QStringLiteral("Показывать кон&траст\tF2"));
    show->setObjectName(QStringLiteral("contrast-shown"));
    show->setCheckable(true);
    show->setChecked(shown_);
    connect(show, &QAction::toggled, this, &ContrastDisplay::SetShown);
    QAction* fit = menu.addAction(QStringLiteral("Подо&брать цвет\tF3"));
    fit->setObjectName(QStringLiteral("contrast-fit"));
    fit->setEnabled(shown_);
    connect(fit, &QAction::triggered, this, &ContrastDisplay::FitAsked);
}

bool ContrastDisplay::LargeText() const {
    return IsLargeText(preview_.Text1FontSize(), preview_.Text1FontBold());
}

ContrastDisplay::Reading ContrastDisplay::Read() const {
    const ColorValue text = preview_.Text1ForeColor();
    const ColorValue back = preview_.Text1BackColor();
    const bool large = LargeText();
    const double ratio = ContrastRatio(text, back);
    return {ratio, LevelOf(ratio, large), ApcaContrast(text, back), large};
}

// Built as one UTF-8 text and made a QString once: it is rebuilt at every step of a drag.
QString ContrastDisplay::ReadoutText() const {
    if (!note_.isEmpty()) return note_;
    const Reading r = Read();
    std::string text = RatioText(r.ratio);
    text.reserve(64);
    text += " · ";
    text += LevelText(r.level);
    if (r.large) text += " (крупный)";
    text += " · Lc ";
    text += LcText(r.lc);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ContrastDisplay::Description() const {
    const Reading r = Read();
    QString said = QStringLiteral("Контраст ") + QString::fromStdString(RatioText(r.ratio)) +
                   QStringLiteral(", ") + QString::fromStdString(LevelText(r.level));
    if (r.large) said += QStringLiteral(" для крупного текста");
    said += QStringLiteral("; APCA Lc ") + QString::fromStdString(LcText(r.lc));
    if (!note_.isEmpty()) said += QStringLiteral(". Подбор: ") + note_;
    return said;
}

void ContrastDisplay::Refresh() {
    if (!readout_) return;
    const Chip chip = ChipOn(preview_.Text1BackColor());
    static_cast<ReadoutChip*>(readout_)->Set(ReadoutText(), chip);
    static_cast<FitLink*>(fitButton_)->SetChip(chip);
}

// During a drag the changes come faster than the timer: it is started again until one full
// interval has passed without a change, and only then is the reader told.
void ContrastDisplay::Settled() {
    if (changes_ != armed_) {
        armed_ = changes_;
        settle_.start();
        return;
    }
    Announce(Description());
}

void ContrastDisplay::Announce(const QString& said) {
    preview_.setAccessibleDescription(said);
}
