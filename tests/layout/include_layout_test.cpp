/*
 * Checks the include structure of the program's sources. programIncludes reads
 * compile_commands.json from the folder named by VESTRANO_TEST_BINARY_DIR and follows quoted
 * includes from each compiled file. It builds a graph of files under src/ with the files each one
 * includes. initTestCase builds that graph once into m_files. The other slots check that no folder
 * includes a higher floor and that neither files nor folders include one another in a cycle, which
 * circles finds.
 */
#include "support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using Graph = QMap<QString, QSet<QString>>;

// Lowest floor first: a folder includes only its own floor or lower ones. Every folder not named
// here is a feature; src/main.cpp stands with the program.
int floorOf(const QString& folder) {
    // lists and reports share floor 4, so either may include the other's files, though
    // folders_includeNoCircle still forbids a cycle between them. Files directly in src/ have an
    // empty folder and share floor 6 with program.
    static const QHash<QString, int> floors{{QStringLiteral("records"), 0}, {QStringLiteral("storage"), 1},
                                            {QStringLiteral("app"), 2},     {QStringLiteral("ui"), 3},
                                            {QStringLiteral("lists"), 4},   {QStringLiteral("reports"), 4},
                                            {QStringLiteral("program"), 6}, {QString(), 6}};
    // Any folder not listed gets floor 5: above lists and reports, below program.
    return floors.value(folder, 5);
}

QString folderOf(const QString& file) {
    const qsizetype slash = file.indexOf(u'/');
    // A file directly in src/, such as main.cpp, has no slash in its relative name and gets the
    // empty folder.
    return slash < 0 ? QString() : file.left(slash);
}

// Every program file the build compiles and every header they reach, each with the program files
// it includes, as paths below src/. Generated files (moc output) are left out.
Graph programIncludes(QString* error) {
    QFile file(qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/compile_commands.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + file.fileName();
        return {};
    }
    QStringList pending;
    // Each entry's file is resolved against its own directory, so relative paths in the database
    // become absolute.
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject command = entry.toObject();
        pending.append(QDir(command.value(QStringLiteral("directory")).toString())
                           .absoluteFilePath(command.value(QStringLiteral("file")).toString()));
    }
    const auto main = std::find_if(pending.cbegin(), pending.cend(),
                                   [](const QString& path) { return path.endsWith(QLatin1String("/src/main.cpp")); });
    if (main == pending.cend()) {
        *error = QStringLiteral("src/main.cpp is not among the compiled files");
        return {};
    }
    // The folder holding main.cpp is taken as src/, and every graph name is relative to it.
    const QDir src = QFileInfo(*main).dir();
    // The trailing slash keeps a sibling folder whose name merely starts with "src" from counting.
    const auto inSrc = [&](const QString& path) { return path.startsWith(src.path() + u'/'); };

    // Only quoted includes are read, so angle-bracket headers such as Qt's never enter the graph.
    // MultilineOption lets ^ match at each line start.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    Graph graph;
    // Worklist walk. The contains check reads each file once even when many files include it.
    // Paths outside src/ are dropped without an entry.
    while (!pending.isEmpty()) {
        const QString path = QDir::cleanPath(pending.takeLast());
        const QString name = src.relativeFilePath(path);
        if (!inSrc(path) || graph.contains(name))
            continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read ") + path;
            return {};
        }
        // The entry is created before scanning, so a file that includes nothing still appears as a
        // node.
        QSet<QString>& includes = graph[name];
        const QString text = QString::fromUtf8(source.readAll());
        for (const QRegularExpressionMatch& m : include.globalMatch(text)) {
            // Beside the including file first, then from src/, as the compiler looks.
            for (const QString& candidate :
                 {QFileInfo(path).dir().filePath(m.captured(1)), src.filePath(m.captured(1))}) {
                // The first existing candidate wins. If it lies outside src/, it is neither
                // recorded nor followed. An include found in neither place, like generated moc
                // output, is dropped.
                if (QFileInfo(candidate).isFile()) {
                    if (inSrc(QDir::cleanPath(candidate))) {
                        includes.insert(src.relativeFilePath(QDir::cleanPath(candidate)));
                        pending.append(candidate);
                    }
                    break;
                }
            }
        }
    }
    return graph;
}

// The groups of nodes that reach one another (Tarjan), each of two or more nodes or one that
// reaches itself.
QList<QStringList> circles(const Graph& graph) {
    // Tarjan state: index is the visit order, low the smallest index reachable through the stack.
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> found;
    std::function<void(const QString&)> visit = [&](const QString& node) {
        // The count of nodes visited so far gives each node a distinct, increasing index.
        const int order = static_cast<int>(index.size());
        index[node] = order;
        low[node] = order;
        stack.append(node);
        onStack.insert(node);
        for (const QString& next : graph.value(node)) {
            if (!index.contains(next)) {
                visit(next);
                // After a child returns, its low value can pull this node's low down; a node
                // already on the stack is a back edge, so its index counts instead.
                low[node] = std::min(low[node], low[next]);
            } else if (onStack.contains(next)) {
                low[node] = std::min(low[node], index[next]);
            }
        }
        // Only the root of a strongly connected group has low equal to its index. Other nodes stay
        // on the stack for their root to collect.
        if (low[node] != index[node])
            return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            group.prepend(member);
        } while (member != node);
        // A single node counts only when it includes itself. The group is sorted so the failure
        // message does not depend on visit order.
        if (group.size() > 1 || graph.value(node).contains(node)) {
            group.sort();
            found.append(group);
        }
    };
    // QMap iterates in key order, so the groups come out the same on every run. A node found only
    // as a target still gets an empty list from graph.value.
    for (auto it = graph.cbegin(); it != graph.cend(); ++it)
        if (!index.contains(it.key()))
            visit(it.key());
    return found;
}

QString describe(const QList<QStringList>& groups) {
    QStringList lines;
    for (const QStringList& group : groups)
        lines.append(group.join(QLatin1String(" <-> ")));
    return lines.join(u'\n');
}

} // namespace

class IncludeLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString error;
        m_files = programIncludes(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A scan that found nothing would pass every check below.
        QVERIFY(m_files.value(QStringLiteral("main.cpp")).contains(QStringLiteral("program/program.h")));
    }

    void folders_includeOnlyTheirFloorOrLower() {
        QStringList upward;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            for (const QString& included : it.value())
                if (floorOf(folderOf(included)) > floorOf(folderOf(it.key())))
                    upward.append(it.key() + QStringLiteral(" includes ") + included);
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join(u'\n')));
    }

    void files_includeNoCircle() {
        const QList<QStringList> found = circles(m_files);
        QVERIFY2(found.isEmpty(), qPrintable(describe(found)));
    }

    // A screen that opens another feature's screen gets it from the program, never by including
    // a folder that includes its own back.
    void folders_includeNoCircle() {
        Graph folders;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
            for (const QString& included : it.value())
                if (folderOf(it.key()) != folderOf(included))
                    folders[folderOf(it.key())].insert(folderOf(included));
        const QList<QStringList> found = circles(folders);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("folders that include one another:\n") + describe(found)));
    }

private:
    Graph m_files;
};

VESTRANO_TEST(IncludeLayoutTest)
#include "include_layout_test.moc"
