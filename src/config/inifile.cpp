#include "inifile.h"

#include "filerule.h"
#include "numtext.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <utility>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && isBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlank(v.back()))
        v.chop(1);
    return v;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file: where it starts, its text without the line end, where the next begins.
struct Line {
    qsizetype begin = 0;
    qsizetype textEnd = 0; // before the LF (a CR before it is part of the text, trimmed as blank)
    qsizetype next = 0;
};

class Lines
{
public:
    explicit Lines(const QByteArray &content) : content_(content)
    {
        // A UTF-8 byte-order mark is not part of the first line.
        if (content_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }
    bool next(Line &line)
    {
        if (pos_ >= content_.size())
            return false;
        line.begin = pos_;
        const qsizetype lf = content_.indexOf('\n', pos_);
        line.textEnd = lf < 0 ? content_.size() : lf;
        line.next = lf < 0 ? content_.size() : lf + 1;
        pos_ = line.next;
        return true;
    }
    QByteArrayView text(const Line &line) const
    {
        return QByteArrayView(content_).sliced(line.begin, line.textEnd - line.begin);
    }

private:
    const QByteArray &content_;
    qsizetype pos_ = 0;
};

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QByteArrayView> sectionOf(QByteArrayView text)
{
    text = trimmed(text);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed(text.sliced(1, close - 1));
}

struct KeyLine {
    QByteArrayView name;
    qsizetype valueOffset; // offset in the line's text where the value begins (blanks skipped)
    QByteArrayView value;  // trimmed
};

// QUIRK: everything after the "=" is the value, a ";" and the words after it included, as the
// platform's rules have it: a comment stands on a line of its own.
std::optional<KeyLine> keyOf(QByteArrayView text)
{
    const qsizetype eq = text.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QByteArrayView name = trimmed(text.first(eq));
    if (name.isEmpty())
        return std::nullopt;
    qsizetype valueOffset = eq + 1;
    while (valueOffset < text.size() && isBlank(text[valueOffset]) && text[valueOffset] != '\r')
        ++valueOffset;
    return KeyLine{name, valueOffset, trimmed(text.sliced(eq + 1))};
}

// A value enclosed in a matching pair of quotes is read without them, as the platform does.
QByteArrayView unquoted(QByteArrayView v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

QByteArray lineEndOf(const QByteArray &content)
{
    const qsizetype lf = content.indexOf('\n');
    if (lf > 0 && content[lf - 1] == '\r')
        return "\r\n";
    return "\n";
}

} // namespace

IniFile::IniFile(QString path, FileWatch::Mode watch) : path_(std::move(path)), watch_(path_, watch)
{
}

const QByteArray &IniFile::content() const
{
    // The events are taken before the file is read: a change after that is told at the next read.
    const FileWatch::Answer answer = watch_.ask();
    if (cacheValid_ && answer == FileWatch::Unchanged)
        return cache_;
    const FileStamp stamp = FileStamp::of(path_);
    if (cacheValid_ && answer == FileWatch::Unknown && stamp == cacheStamp_)
        return cache_;
    ++loads_;
    cache_.clear();
    readProblem_.clear();
    if (stamp.exists) {
        // A FIFO or a device would block or never end; a huge file is no settings file.
        filerule::Read read = filerule::read(path_, filerule::SettingsFile);
        if (read.ok())
            cache_ = std::move(read.bytes);
        else if (!read.missing)
            tell(Problem::Read, readProblem_ = read.problem);
    }
    cacheStamp_ = stamp;
    cacheValid_ = true;
    index_ = parse(cache_);
    return cache_;
}

std::optional<QByteArray> IniFile::value(QByteArrayView section, QByteArrayView key) const
{
    content();
    return find(index_, section, key);
}

void IniFile::setProblemHandler(ProblemHandler handler)
{
    problems_ = std::move(handler);
    if (!problems_)
        return;
    for (const Problem &problem : std::exchange(untold_, {}))
        problems_(problem);
}

void IniFile::tell(Problem::Kind kind, const QByteArray &reason) const
{
    const Problem problem{kind, QFile::encodeName(path_), reason};
    const QByteArray told = QByteArray::number(kind) + problem.reason;
    if (told_.contains(told))
        return;
    told_.insert(told);
    if (problems_)
        problems_(problem);
    else if (untold_.size() < 8)
        untold_.append(problem);
}

IniFile::Index IniFile::parse(const QByteArray &content)
{
    Index index;
    Lines lines(content);
    Line line;
    QHash<QByteArray, QByteArray> *section = nullptr;
    while (lines.next(line)) {
        const QByteArrayView text = lines.text(line);
        if (const auto name = sectionOf(text)) {
            // Only the first section of a name is read, as the platform does.
            const QByteArray folded = name->toByteArray().toLower();
            section = index.contains(folded) ? nullptr : &index[folded];
            continue;
        }
        if (!section)
            continue;
        if (const auto k = keyOf(text)) {
            const QByteArray folded = k->name.toByteArray().toLower();
            if (!section->contains(folded))
                section->insert(folded, unquoted(k->value).toByteArray());
        }
    }
    return index;
}

namespace {

// A name folded to lower case as the index keeps it; a short name in the caller's buffer, so a
// read allocates nothing.
QByteArray folded(QByteArrayView name, char (&buffer)[64])
{
    if (name.size() > qsizetype(sizeof buffer))
        return name.toByteArray().toLower();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        buffer[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return QByteArray::fromRawData(buffer, name.size());
}

} // namespace

std::optional<QByteArray> IniFile::find(const Index &index, QByteArrayView section,
                                        QByteArrayView key)
{
    char buffer[64];
    const auto s = index.constFind(folded(section, buffer));
    if (s == index.cend())
        return std::nullopt;
    const auto k = s->constFind(folded(key, buffer));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

std::optional<QByteArray> IniFile::lookup(const QByteArray &content, QByteArrayView section,
                                          QByteArrayView key)
{
    return find(parse(content), section, key);
}

QByteArray IniFile::withValue(const QByteArray &content, QByteArrayView section, QByteArrayView key,
                              QByteArrayView rawValue)
{
    // A line end inside a value would break the file into lines it never had.
    QByteArrayView value = rawValue;
    if (const qsizetype cut = value.indexOf('\n'); cut >= 0)
        value = value.first(cut);
    if (const qsizetype cut = value.indexOf('\r'); cut >= 0)
        value = value.first(cut);

    const QByteArray eol = lineEndOf(content);
    Lines lines(content);
    Line line;
    bool inSection = false;
    bool sectionSeen = false;
    qsizetype insertAt = -1; // after the last non-blank line of the section
    bool insertNeedsEol = false;
    auto insertKeyLine = [&](qsizetype at, bool needsEol) {
        QByteArray out = content.first(at);
        if (needsEol)
            out += eol;
        out += QByteArray(key.data(), key.size()) + '=' + value.toByteArray() + eol;
        out += content.sliced(at);
        return out;
    };
    while (lines.next(line)) {
        const QByteArrayView text = lines.text(line);
        if (const auto name = sectionOf(text)) {
            if (inSection)
                return insertKeyLine(insertAt, insertNeedsEol);
            inSection = !sectionSeen && sameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            if (inSection) {
                insertAt = line.next;
                insertNeedsEol = line.next == line.textEnd;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = keyOf(text); k && sameName(k->name, key)) {
            // Keep the name and everything up to the value as written; replace only the value.
            qsizetype valueEnd = line.textEnd;
            if (valueEnd > line.begin && content[valueEnd - 1] == '\r')
                --valueEnd;
            return content.first(line.begin + k->valueOffset) + value.toByteArray() +
                   content.sliced(valueEnd);
        }
        if (!trimmed(text).isEmpty()) {
            insertAt = line.next;
            insertNeedsEol = line.next == line.textEnd;
        }
    }
    if (inSection)
        return insertKeyLine(insertAt, insertNeedsEol);

    QByteArray out = content;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    out += '[' + QByteArray(section.data(), section.size()) + ']' + eol;
    out += QByteArray(key.data(), key.size()) + '=' + value.toByteArray() + eol;
    return out;
}

int IniFile::readInt(QByteArrayView section, QByteArrayView key, int defaultValue) const
{
    const auto stored = value(section, key);
    return stored ? atoiPrefix(*stored) : defaultValue;
}

QByteArray IniFile::readString(QByteArrayView section, QByteArrayView key,
                               QByteArrayView defaultValue, int bufferSize) const
{
    const auto stored = value(section, key);
    return cutToBuffer(stored ? QByteArrayView(*stored) : defaultValue, bufferSize);
}

void IniFile::writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // Written over what is on disk now, so a hand edit since the last read is kept. A file that
    // cannot be read is a file that must not be overwritten.
    const FileStamp stamp = FileStamp::of(path_);
    const QByteArray &current = content();
    if (stamp.exists && (!stamp.regular || current.size() != stamp.size)) {
        tell(Problem::Write,
             readProblem_.isEmpty() ? QByteArray("the file could not be read") : readProblem_);
        return;
    }
    const QByteArray updated = withValue(current, section, key, value);
    if (updated == current && stamp.exists)
        return;
    // The new content goes to a temporary file beside the old one, which it then replaces: a
    // crash or a full disk leaves the old file whole.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(Problem::Write, file.errorString().toLocal8Bit());
        return;
    }
    if (file.write(updated) != updated.size()) {
        tell(Problem::Write, file.errorString().toLocal8Bit());
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        tell(Problem::Write, file.errorString().toLocal8Bit());
    cacheValid_ = false;
}
