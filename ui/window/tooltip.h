// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace calc {

class Tooltip;

/// The tooltips of one window, of which at most one shows its pop-up at a time.
///
/// Enter and leave events of neighbouring widgets can arrive out of order; a tooltip that
/// opens its pop-up first closes the one shown by another tooltip of the same group. The
/// window owns the group, which must outlive its tooltips.
class TooltipGroup {
  public:
    TooltipGroup() = default;
    TooltipGroup(const TooltipGroup&) = delete;
    TooltipGroup& operator=(const TooltipGroup&) = delete;

    /// Closes the pop-up of the tooltip shown, unless it is `next`, and records `next`.
    /// @param next the tooltip about to open its pop-up
    void showing(Tooltip& next);
    /// Forgets `hidden`, a tooltip that has closed its pop-up, if it is the one recorded;
    /// otherwise nothing changes.
    void hidden(const Tooltip& hidden) noexcept;

  private:
    Tooltip* shown = nullptr;
};

/// Hover help for one widget: while the pointer is over the widget, a borderless pop-up
/// with a fixed one-line text stands 30 pixels above the widget's top-left corner, moved
/// left as far as it would run past the right edge of the widget's window.
///
/// The pop-up opens on the widget's enter event and closes on its leave event, with no
/// delay and no time limit; it also closes when the widget hides and when the widget's
/// window moves, hides or loses the pointer. At most one pop-up of the tooltips of a
/// group is shown at a time (a new one closes the other) and each show builds a new one.
/// It is a top-level window and a child of the widget, transparent for pointer input (so
/// it cannot take the pointer from the widget it covers) and shown without taking the
/// keyboard focus. On X11 it is placed at screen coordinates (not clamped to the screen)
/// and kept out of the window manager's hands; on Wayland, where no client places its
/// own windows, it is a pop-up surface that the compositor places at the same offset
/// from the widget, relative to the widget's window.
///
/// Enter and leave reach the tooltip through a small event-filter object that it installs
/// on the widget and deletes when it is destroyed. The widget should outlive the tooltip;
/// if it goes first, it takes a pop-up still shown and the filter with it.
class Tooltip {
  public:
    /// Attaches hover help to a widget; starts hidden.
    /// @param widget the widget served; not owned, must outlive the tooltip
    /// @param text the help text, shown unchanged on one line
    /// @param group the tooltips that share the one-pop-up rule; must outlive the tooltip
    Tooltip(QWidget& widget, QString text, TooltipGroup& group);
    /// Closes a pop-up still shown and stops listening to the widget.
    ~Tooltip();
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    /// Opens the pop-up unless one is shown, closing the group's other pop-up first:
    /// label colours `#2b2b2b` on `#e0e0e0`, a solid 1-pixel border, 15 pixels of space left
    /// and right of the text and 13 above and below, font "Arial" (or its stand-in,
    /// fonts.h) at 20 points; its top-left corner at the widget's screen position minus 30
    /// in y, and further left where the pop-up would otherwise end past the right edge of
    /// the widget's window, so that it ends there.
    /// @param event the enter event; optional and not used
    void show_tooltip(QEvent* event = nullptr);
    /// Destroys the pop-up if one is shown; otherwise does nothing.
    /// @param event the leave event; optional and not used
    void hide_tooltip(QEvent* event = nullptr);

    /// The pop-up window while it is shown; nullptr while hidden.
    QWidget* popup() const { return tooltip_window.data(); }

  private:
    QWidget& widget;
    QString text;
    TooltipGroup& group;
    QPointer<QWidget> tooltip_window;
    QPointer<QObject> hover_filter;
};

}  // namespace calc
