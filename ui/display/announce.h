// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

namespace calc {

/// Asks a screen reader to speak `text` as a message of its own, from `source`, the widget
/// whose change it tells of, where Qt has announcement events (from 6.8); with an older Qt
/// it does nothing. Orca 43 speaks a line replaced after Return from the text events alone
/// and ignores announcements; Orca 48 takes such a replacement for typing, which it does not
/// speak, and speaks the announcement.
void announce(QWidget& source, const QString& text);

}  // namespace calc
