#include "platform/qt/rich_text_box_view.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {
// The model's own font name and point size ride along in the character format, so that
// Qt's pixel fonts and font substitution do not change them.
constexpr int kFontName = QTextFormat::UserProperty + 1;
constexpr int kPointSize = QTextFormat::UserProperty + 2;

QTextCharFormat char_format(const ui::CharFormat& f) {
    QTextCharFormat cf;
    cf.setFont(to_qfont(ui::FontSpec{f.font, f.size, f.bold, f.italic, f.underline}));
    cf.setForeground(to_qcolor(f.colour));
    cf.setProperty(kFontName, qstr(f.font));
    cf.setProperty(kPointSize, double(f.size));
    return cf;
}

ui::CharFormat from_char_format(const QTextCharFormat& cf) {
    ui::CharFormat f;
    const QFont font = cf.font();
    f.font = cf.hasProperty(kFontName) ? sstr(cf.property(kFontName).toString()) : sstr(font.family());
    f.size = cf.hasProperty(kPointSize) ? float(cf.property(kPointSize).toDouble())
             : font.pointSizeF() > 0   ? float(font.pointSizeF())
                                       : float(font.pixelSize()) * 72.0f / 96.0f;
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.colour = cf.foreground().style() == Qt::NoBrush ? 0 : from_qcolor(cf.foreground().color());
    return f;
}

bool same(const ui::RichDocument& a, const ui::RichDocument& b) {
    return a.last_align == b.last_align &&
           std::equal(a.chars.begin(), a.chars.end(), b.chars.begin(), b.chars.end(), [](const ui::RichChar& x, const ui::RichChar& y) {
               return x.ch == y.ch && x.format == y.format && x.align == y.align;
           });
}

Qt::Alignment qt_align(int16_t a) {
    return a == ui::rtfalign::Right ? Qt::AlignRight : a == ui::rtfalign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
}

int16_t model_align(Qt::Alignment a) {
    if (a & Qt::AlignRight) return ui::rtfalign::Right;
    if (a & Qt::AlignHCenter) return ui::rtfalign::Center;
    return ui::rtfalign::Left;
}
}  // namespace

void RichTextBoxView::fill(QTextDocument& doc, const ui::RichDocument& rich) {
    doc.clear();
    QTextCursor cur(&doc);
    // Alignment of each paragraph, first to last.
    std::vector<int16_t> aligns;
    for (const auto& c : rich.chars)
        if (c.ch == U'\n') aligns.push_back(c.align);
    aligns.push_back(rich.last_align);
    std::size_t para = 0;
    QTextBlockFormat bf;
    bf.setAlignment(qt_align(aligns[0]));
    cur.setBlockFormat(bf);
    std::u32string run;
    ui::CharFormat run_format;
    auto flush = [&] {
        if (run.empty()) return;
        cur.insertText(qstr(ui::u32_to_utf8(run)), char_format(run_format));
        run.clear();
    };
    for (const auto& c : rich.chars) {
        if (c.ch == U'\r') continue;
        if (c.ch == U'\n') {
            flush();
            ++para;
            QTextBlockFormat next;
            next.setAlignment(qt_align(aligns[para]));
            cur.insertBlock(next, char_format(c.format));
            continue;
        }
        if (!run.empty() && !(run_format == c.format)) flush();
        run_format = c.format;
        run.push_back(c.ch);
    }
    flush();
}

ui::RichDocument RichTextBoxView::read(const QTextDocument& doc) {
    ui::RichDocument rich;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const ui::CharFormat f = from_char_format(frag.charFormat());
            for (char32_t ch : ui::utf8_to_u32(sstr(frag.text()))) {
                if (ch == U'\u2028') ch = U' ';  // a soft line break is not kept
                rich.chars.push_back(ui::RichChar{ch, f, ui::rtfalign::Left});
            }
        }
        const int16_t align = model_align(b.blockFormat().alignment());
        if (b.next().isValid()) {
            // The paragraph mark's format is the next block's own (as fill() sets it).
            const ui::CharFormat mark = from_char_format(b.next().charFormat());
            rich.chars.push_back(ui::RichChar{U'\r', mark, ui::rtfalign::Left});
            rich.chars.push_back(ui::RichChar{U'\n', mark, align});
        } else {
            rich.last_align = align;
        }
    }
    return rich;
}

RichTextBoxView::RichTextBoxView(ui::RichTextBox& model, QWidget* parent)
    : ControlView(model, new QTextEdit(parent)), box_(model), q_(static_cast<QTextEdit*>(widget())) {
    q_->setAcceptRichText(false);
    watch_input(q_->viewport());
    QObject::connect(q_, &QTextEdit::textChanged, this, [this] {
        if (model_gone() || applying_) return;
        const QTextCursor c = q_->textCursor();
        const ui::RichDocument doc = read(*q_->document());
        const int32_t a = to_model(doc, c.selectionStart()), b = to_model(doc, c.selectionEnd());
        report({"Text", "SelStart", "SelLength"}, [&] { box_.user_edit(doc, a, b - a); });
    });
    // A click or key can end a selection without moving the caret (a click at the caret's
    // place), and only selectionChanged tells of it; the model's selection follows both.
    QObject::connect(q_, &QTextEdit::cursorPositionChanged, this, [this] { user_selected(); });
    QObject::connect(q_, &QTextEdit::selectionChanged, this, [this] { user_selected(); });
}

void RichTextBoxView::user_selected() {
    if (model_gone() || applying_) return;
    const auto [a, length] = shown_selection();
    if (a == box_.SelStart() && length == box_.SelLength()) return;
    report({"SelStart", "SelLength"}, [&] { box_.user_select(a, length); });
}

int RichTextBoxView::to_qt(int32_t m) const {
    // Every CR LF before the position is one paragraph break in Qt.
    const auto& chars = box_.document().chars;
    int q = 0;
    for (int32_t i = 0; i < m && i < int32_t(chars.size()); ++i) {
        const char32_t c = chars[std::size_t(i)].ch;
        if (c == U'\n') continue;  // counted with its CR
        q += c >= 0x10000 ? 2 : 1;
    }
    return q;
}

int32_t RichTextBoxView::to_model(const ui::RichDocument& doc, int qpos) {
    const auto& chars = doc.chars;
    int q = 0;
    int32_t m = 0;
    while (q < qpos && m < int32_t(chars.size())) {
        const char32_t c = chars[std::size_t(m)].ch;
        if (c == U'\r') {
            m += 2;
            q += 1;
            continue;
        }
        q += c >= 0x10000 ? 2 : 1;
        ++m;
    }
    return std::min<int32_t>(m, int32_t(chars.size()));
}

std::pair<int32_t, int32_t> RichTextBoxView::shown_selection() const {
    const QTextCursor c = q_->textCursor();
    const auto& doc = box_.document();
    const int32_t a = to_model(doc, c.selectionStart()), b = to_model(doc, c.selectionEnd());
    return {a, b - a};
}

void RichTextBoxView::apply_text() {
    // Filling the document again would lose the caret and the undo steps of the user's typing.
    if (!same(read(*q_->document()), box_.document())) {
        const Writing writing(*this);
        fill(*q_->document(), box_.document());
    }
    apply_selection();
}

void RichTextBoxView::apply_selection() {
    const bool focused = q_->hasFocus();
    if (focused && shown_selection() == std::pair(box_.SelStart(), box_.SelLength())) return;
    apply_selection(focused);
}

void RichTextBoxView::apply_selection(bool focused) {
    // Without the focus the box shows no selection, as desktop rich-text boxes hide theirs;
    // the model keeps it, and it shows again when the box gets the focus.
    const Writing writing(*this);
    QTextCursor c(q_->document());
    const int end = to_qt(box_.SelStart() + box_.SelLength());
    if (focused) c.setPosition(to_qt(box_.SelStart()));
    c.setPosition(end, focused ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    q_->setTextCursor(c);
    // Qt brings the caret's line into view below the document's margin: a caret at the
    // start shows the box from its very top.
    if (end == 0) q_->verticalScrollBar()->setValue(0);
    apply_typing_format();  // a new cursor forgets it
}

void RichTextBoxView::apply_typing_format() {
    const auto& f = box_.typing_format();
    if (!f || box_.SelLength() != 0 || q_->textCursor().hasSelection()) return;
    const Writing writing(*this);
    q_->setCurrentCharFormat(char_format(*f));
}

bool RichTextBoxView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == q_ && !model_gone() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        apply_selection(event->type() == QEvent::FocusIn);
    return ControlView::eventFilter(watched, event);
}

void RichTextBoxView::apply() {
    set_field_colour(*q_, box_.BackColor());
    q_->setReadOnly(box_.Locked());
    q_->setLineWrapMode(box_.MultiLine() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    apply_text();
}

void RichTextBoxView::changed(const std::string& name) {
    if (name == "Text") {
        apply_text();
    } else if (name == "SelStart" || name == "SelLength") {
        apply_selection();
    } else if (name == "TypingFormat") {
        apply_typing_format();
    } else if (name == "Locked" || name == "MultiLine") {
        apply();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt
