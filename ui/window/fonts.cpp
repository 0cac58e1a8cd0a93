// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/fonts.h"

#include <QString>
#include <QStringList>

namespace calc {

QFont arial_font() {
    QFont font(QString::fromLatin1(FONT_FAMILY));
    // Fontconfig's own substitute for "Arial" is Liberation Sans, which lacks U+2070; the
    // superscript zero would then come from another face with another weight.
    font.setFamilies(
        QStringList{QString::fromLatin1(FONT_FAMILY), QString::fromLatin1(FONT_STAND_IN)});
    return font;
}

}  // namespace calc
