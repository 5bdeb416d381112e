/*
 * Draws a label's caption with its own line layout and shrinks the font when the wrapped text does
 * not fit. LabelView writes the model's caption, alignment and border into the widget; on each
 * paint the widget asks fitted_label_font() for a size, which measures through wrapped_lines().
 * Measuring and painting share the same wrapping options and line height, and must go on doing so,
 * or text judged to fit could be cut off.
 */
#include "platform/qt/label_view.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <algorithm>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
QTextOption wrapping(Qt::LayoutDirection direction) {
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    return option;
}

// Whether the caption, its lines broken between words in the width, fits the size.
bool fits(const QString& text, const QFont& font, Qt::LayoutDirection direction, const QSize& size) {
    const QFontMetricsF fm(font);
    const WrappedLines lines = wrapped_lines(text, font, direction, size.width());
    // The small allowance absorbs rounding in the fractional font metrics. With an ascent of 10
    // and a descent of 3, three lines need 39 pixels of height.
    return lines.widest <= size.width() && lines.count * (fm.ascent() + fm.descent()) <= size.height() + 0.01;
}

// A label drawn as desktop labels draw theirs: the text from the edges of the inside of its
// frame, no indent, lines wrapped on word boundaries one font height apart (without the
// font's extra leading), clipped to the inside.
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(QWidget* parent) : QLabel(parent) {
        // Plain text keeps Qt from reading a caption that contains angle brackets as rich text.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawFrame(&p);
        const QRect inside = contentsRect();
        p.setClipRect(inside);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const QFont f = fitted_label_font(*this);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const qreal line_height = fm.ascent() + fm.descent();
        const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
        qreal y = inside.top();
        // QTextLayout does not start a new line at a newline character, so each paragraph gets a
        // layout of its own while y runs on through all of them.
        for (const QString& paragraph : text().split('\n')) {
            QTextLayout layout(paragraph, f);
            layout.setTextOption(wrapping(layoutDirection()));
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(inside.width());
                qreal x = inside.left();
                if (h & Qt::AlignRight) x += inside.width() - line.naturalTextWidth();
                if (h & Qt::AlignHCenter) x += (inside.width() - line.naturalTextWidth()) / 2;
                line.setPosition(QPointF(x, y));
                y += line_height;
            }
            layout.endLayout();
            layout.draw(&p, QPointF(0, 0));
            // QRect::bottom() is the last row inside the rectangle, so adding 1 gives its lower
            // edge. Paragraphs that would start below it are not laid out.
            if (y > inside.bottom() + 1) break;
        }
    }
};

QLabel* new_label(QWidget* parent) { return new LabelWidget(parent); }
QString caption_text(const std::string& caption) {
    QString t = without_access_mark(caption);
    // The pair is replaced first; otherwise the lone carriage return rule would turn one line
    // break into two.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}
}  // namespace

// An empty paragraph still yields one line, so two newlines in a row keep their blank line in the
// count. Word wrapping does not split a word, so widest can exceed the width, which is how fits()
// notices a word that is too long.
WrappedLines wrapped_lines(const QString& text, const QFont& font, Qt::LayoutDirection direction, qreal width) {
    WrappedLines lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping(direction));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.widest = std::max(lines.widest, line.naturalTextWidth());
            ++lines.count;
        }
        layout.endLayout();
    }
    return lines;
}

// Tries one pixel less at a time: if 11 is the first size that fits a 14 pixel font, it tests 14,
// 13, 12 and 11. At 6 it stops even if the text still does not fit, and the painter clips the
// rest. A font sized in points reports a pixel size of -1 and is returned unchanged.
QFont fitted_label_font(const QLabel& label) {
    QFont f = label.font();
    const QSize inside = label.contentsRect().size();
    if (f.pixelSize() <= 0 || inside.isEmpty() || label.text().isEmpty()) return f;
    while (f.pixelSize() > 6 && !fits(label.text(), f, label.layoutDirection(), inside)) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

LabelView::LabelView(platform::ui::Label& model, QWidget* parent)
    : ControlView(model, new_label(parent)), label_(model), q_(static_cast<QLabel*>(widget())) {}

void LabelView::apply_disabled_text() {
    // A disabled label shows its text greyed, whatever its fore colour, as desktop labels do.
    QPalette pal = q_->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText,
                 to_qcolor(platform::ui::syscolour::GrayText));
    q_->setPalette(pal);
}

void LabelView::apply() {
    apply_disabled_text();
    q_->setText(caption_text(label_.Caption()));
    Qt::Alignment h = Qt::AlignLeft;
    if (label_.Alignment() == platform::ui::alignment::Right) h = Qt::AlignRight;
    if (label_.Alignment() == platform::ui::alignment::Center) h = Qt::AlignHCenter;
    q_->setAlignment(h | Qt::AlignTop);
    q_->setAutoFillBackground(label_.BackStyle() == platform::ui::backstyle::Opaque);
    if (label_.BorderStyle() == 1) {
        q_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        q_->setLineWidth(1);
    } else {
        q_->setFrameStyle(QFrame::NoFrame);
    }
}

void LabelView::changed(const std::string& name) {
    if (name == "Caption" || name == "Alignment" || name == "BackStyle" || name == "BorderStyle" || name == "WordWrap" ||
        name == "AutoSize")
        apply();
    else
        ControlView::changed(name);
    // Runs after the base class has handled the colour, so that the grey for disabled text is set
    // on the palette as it then stands.
    if (name == "ForeColor" || name == "BackColor") apply_disabled_text();
}

}  // namespace platform::qt
