#pragma once

#include <functional>

class QApplication;

namespace quorvia::updater {

class Progress;

/// Qt's own texts (the buttons of message boxes) in Persian, from the same translation the main
/// program loads. False when the translation is not installed.
bool installPersianQtTranslation(QApplication& app);

/// The updater program: Persian texts, right to left, its one window; ends when the window
/// closes. `shown`, when given, runs once the window is on screen.
int runUpdater(QApplication& app, const std::function<void(Progress&)>& shown = {});

} // namespace quorvia::updater
