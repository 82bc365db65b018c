/*
 * Answers the choosers from a queue and notes each title asked.
 */
#include "platform/Choosers.h"

namespace platform {

// Answers come out first in, first out, and an empty queue gives the empty cancel answer.
QString RecordingChooser::next() {
    if (answers_.empty()) return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

QString RecordingChooser::chooseFolder(const QString& title, const QString&) {
    requests_ << title;
    return next();
}

QString RecordingChooser::chooseSaveFile(const QString& title, const QString&, const QString&) {
    requests_ << title;
    return next();
}

}  // namespace platform
