// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/announce.h"

#include <QAccessible>
#include <QWidget>

namespace calc {

void announce(QWidget& source, const QString& text) {
    if (!QAccessible::isActive()) return;
    QAccessibleAnnouncementEvent event(&source, text);
    QAccessible::updateAccessibility(&event);
}

}  // namespace calc
