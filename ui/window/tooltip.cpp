// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/tooltip.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QRegion>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/window/fonts.h"

namespace calc {
namespace {

// Forwards the widget's enter and leave events to its tooltip, and closes the pop-up when
// the widget hides or its window moves, hides or loses the pointer: the widget then gets
// no leave event until the pointer moves, and a pop-up left standing would cover another
// widget. A child of the widget, so it cannot outlive it; the tooltip deletes it
// first when it goes before the widget.
class HoverFilter : public QObject {
  public:
    HoverFilter(QWidget& widget, Tooltip& tooltip)
        : QObject(&widget), widget(widget), tooltip(tooltip) {
        widget.installEventFilter(this);
        if (widget.window() != &widget) widget.window()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &widget) {
            if (type == QEvent::Enter) tooltip.show_tooltip(event);
            if (type == QEvent::Leave || type == QEvent::Hide) tooltip.hide_tooltip(event);
        } else if (type == QEvent::Move || type == QEvent::Hide || type == QEvent::Leave) {
            tooltip.hide_tooltip(event);
        }
        return false;
    }

  private:
    QWidget& widget;
    Tooltip& tooltip;
};

constexpr int OFFSET_Y = 30;

bool on_wayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

Qt::WindowFlags popup_flags(bool wayland) {
    // Wayland lets no client place a window of its own: only a pop-up surface is placed,
    // by the compositor, relative to its parent. Qt makes a tool-tip window with a
    // transient parent such a surface, and one that takes no keyboard focus (a Qt::Popup
    // would grab the keyboard).
    if (wayland) return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput;
    // A Qt::ToolTip window turns input-opaque again when Qt recreates its native window on
    // X11 (Qt 6.4); the pointer then "leaves" the button for the pop-up and the pop-up
    // flickers in an endless leave/enter loop. A frameless, override-redirect plain window
    // that is transparent for input keeps the pointer on the button.
    return Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
           Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput;
}

// The label's padding is the text padding (8 above and below, 10 left and right) plus the
// 5 pixels that it grows by inside its border, so the pop-up is exactly the label.
constexpr auto LABEL_STYLE =
    "QLabel { background-color: #2b2b2b; color: #e0e0e0; border: 1px solid #6b6b6b;"
    " padding: 13px 15px 13px 15px; }";

}  // namespace

void TooltipGroup::showing(Tooltip& next) {
    if (shown != nullptr && shown != &next) shown->hide_tooltip();
    shown = &next;
}

void TooltipGroup::hidden(const Tooltip& hidden) noexcept {
    if (shown == &hidden) shown = nullptr;
}

Tooltip::Tooltip(QWidget& widget, QString text, TooltipGroup& group)
    : widget(widget), text(std::move(text)), group(group) {
    hover_filter = new HoverFilter(widget, *this);
}

Tooltip::~Tooltip() {
    hide_tooltip();
    delete hover_filter.data();
}

void Tooltip::show_tooltip(QEvent* /*event*/) {
    if (tooltip_window) return;
    group.showing(*this);

    const bool wayland = on_wayland();
    auto* popup = new QWidget(&widget, popup_flags(wayland));
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setAttribute(Qt::WA_QuitOnClose, false);
    popup->setFocusPolicy(Qt::NoFocus);

    auto* label = new QLabel(text, popup);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QString::fromLatin1(LABEL_STYLE));
    // A bordered label otherwise indents its text by half an "x" on top of the padding.
    label->setIndent(0);
    QFont font = arial_font();
    font.setPointSize(20);
    label->setFont(font);

    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    popup->adjustSize();

    // A pop-up that would run past the window's right edge (the right-hand buttons of a
    // narrow window) moves left until it ends there.
    const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
    const QWidget& window = *widget.window();
    const int window_right = window.mapToGlobal(QPoint(window.width(), 0)).x();
    popup->move(std::min(corner.x(), window_right - popup->width()), corner.y() - OFFSET_Y);
    tooltip_window = popup;
    popup->show();
    // Qt's Wayland client (6.4) ignores Qt::WindowTransparentForInput: the pop-up surface
    // would take the pointer from the button it covers, the button would get a leave
    // event, and the pop-up would be destroyed and rebuilt in a loop. A window mask sets
    // the surface's input region there (and only there; it does not clip the drawing); a
    // region wholly outside the surface leaves it none.
    if (wayland) popup->windowHandle()->setMask(QRegion(-1, -1, 1, 1));
}

void Tooltip::hide_tooltip(QEvent* /*event*/) {
    delete tooltip_window.data();
    tooltip_window = nullptr;
    group.hidden(*this);
}

}  // namespace calc
