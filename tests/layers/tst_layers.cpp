// tst_layers [source root]
//
// Checks every product source under the root against the layer table in the root's README.md
// (the table under "### Layers" in the layout section) and prints one line per include that breaks
// the order, as "file:line: ...", then exits 1; exits 0 when the tree keeps the order. Without an
// argument it checks the tree it was built from.
//
// An include is found the way the compiler would find it: a quoted name beside the including file
// first, then anywhere in the tree, since the targets reach their neighbours' headers through
// include folders. A name that fits several files is reported rather than guessed, and a quoted
// name that fits none is reported too (the build's generated moc and ui files excepted); a name in
// angle brackets that fits none is a system or Qt header and is not checked.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QVersionNumber>

#include <algorithm>
#include <vector>

namespace {

struct Row
{
    QVersionNumber layer;
    QString layerText;
    QStringList folders; // relative, without a trailing slash
    int readmeLine = 0;
};

struct Finding
{
    QString file;
    int line = 0;
    QString text;
};

// The folder of a row that holds `path`, by the longest prefix at a folder boundary.
struct Placement
{
    const Row *row = nullptr;
    QString folder;
};

Placement placeOf(const std::vector<Row> &rows, const QString &path)
{
    Placement best;
    for (const Row &row : rows) {
        for (const QString &folder : row.folders) {
            const bool inside = path.startsWith(folder + QLatin1Char('/'));
            if (inside && folder.size() > best.folder.size())
                best = { &row, folder };
        }
    }
    return best;
}

// A file may include its own row and any row whose layer is lower at the first place the two
// layers differ; layers that never differ there (8 and 8, 8 and 8.3) stand side by side.
bool mayInclude(const Row &from, const Row &to)
{
    if (&from == &to)
        return true;
    const int common = std::min(from.layer.segmentCount(), to.layer.segmentCount());
    for (int i = 0; i < common; ++i) {
        if (from.layer.segmentAt(i) != to.layer.segmentAt(i))
            return from.layer.segmentAt(i) > to.layer.segmentAt(i);
    }
    return false;
}

bool readTable(const QString &readmePath, std::vector<Row> &rows, QString &error)
{
    QFile readme(readmePath);
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1: cannot read: %2").arg(readmePath, readme.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const QRegularExpression folderPattern(QStringLiteral("`([^`]+)`"));
    const QRegularExpression layerPattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));

    int at = lines.indexOf(QStringLiteral("### Layers"));
    if (at < 0) {
        error = QStringLiteral("%1: no \"### Layers\" heading").arg(readmePath);
        return false;
    }
    while (++at < lines.size() && !lines.at(at).startsWith(QLatin1Char('|'))) { }
    bool header = true;
    QHash<QString, int> seen;
    for (; at < lines.size() && lines.at(at).startsWith(QLatin1Char('|')); ++at) {
        const QStringList cells = lines.at(at).split(QLatin1Char('|'));
        const QString where = QStringLiteral("%1:%2").arg(readmePath).arg(at + 1);
        if (cells.size() < 4) {
            error = where + QStringLiteral(": a row needs the cells layer | folders | what");
            return false;
        }
        const QString layerCell = cells.at(1).trimmed();
        if (header) {
            if (layerCell != QLatin1String("layer")
                || cells.at(2).trimmed() != QLatin1String("folders")) {
                error = where + QStringLiteral(": the table opens with | layer | folders | what |");
                return false;
            }
            header = false;
            continue;
        }
        if (layerCell.startsWith(QLatin1Char('-')))
            continue;
        if (!layerPattern.match(layerCell).hasMatch()) {
            error
                = where + QStringLiteral(": \"%1\" is not a layer such as 3 or 8.2").arg(layerCell);
            return false;
        }
        Row row { QVersionNumber::fromString(layerCell), layerCell, {}, at + 1 };
        auto it = folderPattern.globalMatch(cells.at(2));
        while (it.hasNext()) {
            QString folder = QDir::cleanPath(it.next().captured(1));
            if (seen.contains(folder)) {
                error = where
                    + QStringLiteral(": %1 is already in the row on line %2")
                          .arg(folder)
                          .arg(seen.value(folder));
                return false;
            }
            seen.insert(folder, at + 1);
            row.folders << folder;
        }
        if (row.folders.isEmpty()) {
            error = where + QStringLiteral(": no folder in backquotes");
            return false;
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        error = QStringLiteral("%1: no table under \"### Layers\"").arg(readmePath);
        return false;
    }
    return true;
}

bool isSource(const QString &name)
{
    static const QStringList suffixes { QStringLiteral(".h"), QStringLiteral(".hpp"),
        QStringLiteral(".c"), QStringLiteral(".cpp") };
    return std::any_of(suffixes.begin(), suffixes.end(),
        [&](const QString &suffix) { return name.endsWith(suffix); });
}

// Product sources only: tests, benchmarks and build folders (wherever a CMakeCache.txt lies) and
// hidden folders are left out.
void collectSources(const QDir &root, const QString &relative, QStringList &files)
{
    const QDir dir(root.filePath(relative));
    const auto entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const QString path = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        if (entry.isDir()) {
            const bool topOnly = relative.isEmpty()
                && (name == QLatin1String("tests") || name == QLatin1String("bench")
                    || name.startsWith(QLatin1String("build")));
            if (topOnly || name.startsWith(QLatin1Char('.'))
                || QFile::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt")))
                continue;
            collectSources(root, path, files);
        } else if (isSource(name)) {
            files << path;
        }
    }
}

QString folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() > 2) {
        out << "usage: tst_layers [source root]\n";
        return 2;
    }
    const QDir root(args.size() == 2 ? args.at(1) : QStringLiteral(ORVANE_SOURCE_DIR));

    std::vector<Row> rows;
    QString tableError;
    if (!readTable(root.filePath(QStringLiteral("README.md")), rows, tableError)) {
        out << tableError << '\n';
        return 2;
    }

    QStringList files;
    collectSources(root, QString(), files);
    QHash<QString, QStringList> byName;
    for (const QString &file : files)
        byName[file.mid(file.lastIndexOf(QLatin1Char('/')) + 1)] << file;
    const QSet<QString> known(files.begin(), files.end());

    std::vector<Finding> findings;
    // A row naming a folder that holds no source is out of date: the table would claim an order
    // for code that has moved.
    for (const Row &row : rows) {
        for (const QString &folder : row.folders) {
            const QString prefix = folder + QLatin1Char('/');
            if (std::none_of(files.begin(), files.end(),
                    [&](const QString &file) { return file.startsWith(prefix); }))
                findings.push_back({ QStringLiteral("README.md"), row.readmeLine,
                    QStringLiteral("%1/ holds no source file").arg(folder) });
        }
    }

    const QRegularExpression includePattern(
        QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    const QRegularExpression generatedPattern(
        QStringLiteral("^(moc_.*\\.cpp|.*\\.moc|ui_.*\\.h|qrc_.*\\.cpp)$"));
    auto describe = [](const Placement &p) {
        return QStringLiteral("layer %1 (%2/)").arg(p.row->layerText, p.folder);
    };

    int includesChecked = 0;
    for (const QString &file : files) {
        const Placement from = placeOf(rows, file);
        if (!from.row) {
            findings.push_back({ file, 0, QStringLiteral("in no row of the layer table") });
            continue;
        }
        QFile source(root.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
            findings.push_back({ file, 0, QStringLiteral("cannot read") });
            continue;
        }
        const QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = includePattern.match(lines.at(i));
            if (!match.hasMatch())
                continue;
            const bool quoted = match.captured(1) == QLatin1String("\"");
            const QString name = match.captured(2);
            const QString fileName = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
            const QString beside = QDir::cleanPath(folderOf(file) + QLatin1Char('/') + name);
            QStringList matches;
            if (quoted && known.contains(beside)) {
                matches << beside;
            } else {
                for (const QString &candidate : byName.value(fileName)) {
                    if (candidate == name || candidate.endsWith(QLatin1Char('/') + name))
                        matches << candidate;
                }
            }
            if (matches.isEmpty()) {
                if (quoted && !generatedPattern.match(fileName).hasMatch())
                    findings.push_back(
                        { file, i + 1, QStringLiteral("\"%1\" is no file of the tree").arg(name) });
                continue;
            }
            if (matches.size() > 1) {
                findings.push_back({ file, i + 1,
                    QStringLiteral("\"%1\" fits several files (%2); name its folder")
                        .arg(name, matches.join(QStringLiteral(", "))) });
                continue;
            }
            ++includesChecked;
            const Placement to = placeOf(rows, matches.first());
            if (!to.row || mayInclude(*from.row, *to.row))
                continue; // a target in no row is reported as a file of its own
            const bool upward = mayInclude(*to.row, *from.row);
            findings.push_back({ file, i + 1,
                QStringLiteral("includes %1: %2 %3 %4")
                    .arg(matches.first(), describe(from),
                        upward ? QStringLiteral("reaches up to")
                               : QStringLiteral("reaches across to"),
                        describe(to)) });
        }
    }

    std::sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    for (const Finding &finding : findings) {
        out << finding.file;
        if (finding.line > 0)
            out << ':' << finding.line;
        out << ": " << finding.text << '\n';
    }
    out << findings.size() << " finding(s) in " << files.size() << " files with " << includesChecked
        << " includes within the tree, against " << rows.size() << " rows of the layer table\n";
    return findings.empty() ? 0 : 1;
}
