/*
 * Implements the prompts that need nobody at the screen. UnattendedPrompt prints each message as
 * one standard-error line through oneLine and answers with unattendedAnswer; RecordingPrompt keeps
 * every message and answers from its queue until the queue runs dry.
 */
#include "platform/Prompt.h"

#include <QStringList>
#include <cstdio>

namespace platform {

Answer unattendedAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::No;
    }
    return Answer::Ok;
}

QString oneLine(const QString& text) {
    QString s = text;
    // The pair goes first so that a CR LF line end becomes one space; replaced after the single
    // characters, it would become two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QChar('\r'), QChar(' '));
    s.replace(QChar('\n'), QChar(' '));
    return s;
}

Answer UnattendedPrompt::show(const Message& message) {
    note(message.text);
    return unattendedAnswer(message.buttons);
}

void UnattendedPrompt::note(const QString& text) {
    std::fprintf(stderr, "Corvane: %s\n", oneLine(text).toLocal8Bit().constData());
    std::fflush(stderr);
}

Answer RecordingPrompt::show(const Message& message) {
    messages_.push_back(message);
    // Queued answers are used in order, whatever buttons the message shows.
    if (answers_.empty()) return unattendedAnswer(message.buttons);
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

QStringList RecordingPrompt::texts() const {
    QStringList out;
    for (const auto& m : messages_) out << m.text;
    return out;
}

}  // namespace platform
