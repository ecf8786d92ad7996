/*
 * Stands in for the program's dialogs in tests: each prompt is recorded first, and one that needs
 * an answer then takes the next from the queue. Notices and messages only record; questions, input
 * boxes and file dialogs record and take. Problems go through failRunningTest, which fails the
 * running test when there is one and otherwise only warns.
 */
#include "support/scripted_dialogs.h"

#include <QTest>

namespace {

// A failure reported from inside a modal flow or a destructor cannot return from the test
// function, but it still marks the running test (or data row) failed.
void failRunningTest(const QString& why) {
    // The failure is reported at this helper's file and line, not at the test line that raised the
    // prompt.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    else
        qWarning("%s", qPrintable(why));
}

} // namespace

ScriptedDialogs::~ScriptedDialogs() {
    // A test that already failed may well have stopped before its prompts came up.
    if (m_answers.isEmpty() || QTest::currentTestFailed())
        return;
    // Lists what is left in order, with an invalid QVariant shown as <cancel>: a queued true and a
    // cancel give "true, <cancel>".
    QStringList left;
    for (const QVariant& answer : std::as_const(m_answers))
        left.append(answer.isValid() ? answer.toString() : QStringLiteral("<cancel>"));
    failRunningTest(QStringLiteral("answers queued but never asked for: ") + left.join(QStringLiteral(", ")));
}

void ScriptedDialogs::record(const Prompt& p) {
    // The prompt is in prompts() before onPrompt runs, so a callback that looks there already
    // finds it.
    m_prompts.append(p);
    if (onPrompt)
        onPrompt(p);
}

QVariant ScriptedDialogs::take(const Prompt& p) {
    if (m_answers.isEmpty()) {
        const QString what = p.kind + QStringLiteral(": ") + p.text;
        m_unexpected.append(what);
        failRunningTest(QStringLiteral("prompt with no answer queued: ") + what);
        // The invalid QVariant turns into false for a question, nullopt for an input box and an
        // empty path for a file dialog, so the flow unwinds as if cancelled.
        return {};
    }
    return m_answers.dequeue();
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const Prompt& p : m_prompts)
        out.append(p.text);
    return out;
}

void ScriptedDialogs::notice(QWidget*, NoticeKind kind, const QString& text) {
    // Any kind other than Warning or Error is recorded as information.
    const QString name = kind == NoticeKind::Warning ? QStringLiteral("warning")
                         : kind == NoticeKind::Error ? QStringLiteral("error")
                                                     : QStringLiteral("information");
    record({name, text, {}, {}, {}, {}});
}

bool ScriptedDialogs::question(QWidget*, const QString& text) {
    const Prompt p{QStringLiteral("question"), text, {}, {}, {}, {}};
    record(p);
    return take(p).toBool();
}

bool ScriptedDialogs::questionDefaultNo(QWidget*, const QString& text) {
    Prompt p{QStringLiteral("question"), text, {}, {}, {}, {}};
    // Recorded with the same kind as a plain question; only defaultNo tells them apart, and
    // Prompt's operator== compares kind and text alone.
    p.defaultNo = true;
    record(p);
    return take(p).toBool();
}

void ScriptedDialogs::message(QWidget*, const QString& text) {
    record({QStringLiteral("message"), text, {}, {}, {}, {}});
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const QString& caption, const QString& prompt,
                                              const QString& initial) {
    // The prompt, not the caption, goes into text, so texts() lists what the box asked.
    const Prompt p{QStringLiteral("input"), prompt, caption, {}, initial, {}};
    record(p);
    const QVariant answer = take(p);
    if (!answer.isValid())
        return std::nullopt;
    return answer.toString();
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& filter) {
    const Prompt p{QStringLiteral("open"), title, {}, filter, {}, {}};
    record(p);
    // A cancel, queued or unexpected, comes out as an empty path.
    return take(p).toString();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& filter, const QString& proposedName,
                                  const QString& defaultExtension) {
    const Prompt p{QStringLiteral("save"), title, {}, filter, proposedName, defaultExtension};
    record(p);
    return take(p).toString();
}

QString ScriptedDialogs::chooseFolder(QWidget*, const QString& title, const QString& start) {
    const Prompt p{QStringLiteral("folder"), title, {}, {}, start, {}};
    record(p);
    return take(p).toString();
}
