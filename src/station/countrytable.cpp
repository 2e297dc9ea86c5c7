/*
 * Reads a country file into countries and alias tables, and answers which country a call belongs
 * to. parse walks the text record by record. parseRecord checks the eight header fields, stores
 * the country, and hands each comma-separated alias to addAlias, which files it as an exact call
 * or a prefix with any zone, position, continent or offset overrides. After the last record,
 * buildTrie turns the prefix map into a flat trie and buildExactFilter sets the bit filter; lookup
 * relies on both. lookup normalises the call, tries exact calls, splits portable forms and asks
 * longestPrefix, and matchOf merges the alias overrides into the country's values.
 */
#include "countrytable.h"

#include "asciitext.h"
#include "dxccnumbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Only upper-case letters, digits and the slash pass, so normalise raises each character with
// asciitext::upper before this check.
bool isCallChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Refuses text that is no number and also any non-finite result.
bool toNumber(QByteArrayView text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// Zones are whole numbers from 0 to 99: 14.5 or -1 is refused and 14.0 gives 14. The bound also
// keeps the value within the qint8 that aliases store.
bool toZone(QByteArrayView text, int &zone)
{
    double value = 0;
    if (!toNumber(text, value) || value < 0 || value > 99 || value != std::floor(value))
        return false;
    zone = int(value);
    return true;
}

bool isContinent(QByteArrayView text)
{
    static const char *const continents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    for (const char *c : continents) {
        if (text == QByteArrayView(c))
            return true;
    }
    return false;
}

// Copies at most two characters and always ends with a zero, so a shorter view leaves zeros where
// its characters run out.
void setContinent(char (&to)[3], QByteArrayView from)
{
    to[0] = from.size() > 0 ? from[0] : 0;
    to[1] = from.size() > 1 ? from[1] : 0;
    to[2] = 0;
}

// Modifiers after a "/" that say how, not where, a station operates.
bool isModifier(QByteArrayView part)
{
    static const char *const modifiers[] = {"P",   "M",  "A",    "B",   "J",   "R",
                                            "QRP", "LH", "QRPP", "LGT", "BCN", "SAT"};
    for (const char *m : modifiers) {
        if (part == QByteArrayView(m))
            return true;
    }
    return false;
}

// A later part of /MM or /AM makes lookup answer "no country" rather than unknown.
bool isNoCountryModifier(QByteArrayView part)
{
    return part == QByteArrayView("MM") || part == QByteArrayView("AM");
}

// A call in upper case without blanks and without a cluster's "-2" or "-#" after it, in a buffer
// of its own; empty when it is too long or holds characters no call holds.
struct CallText {
    char data[CountryTable::MaxCallLength + 1] = {};
    qsizetype size = 0;
    QByteArrayView view() const { return QByteArrayView(data, size); }
};

// Cuts at the first '-' before the length check, so "W1AW-2" becomes "W1AW". Fails on an empty
// result, on more than MaxCallLength characters, or on any character outside isCallChar after
// raising to upper case.
bool normalise(QByteArrayView call, CallText &out)
{
    call = call.trimmed();
    const qsizetype dash = call.indexOf('-');
    if (dash >= 0)
        call = call.first(dash);
    if (call.isEmpty() || call.size() > CountryTable::MaxCallLength)
        return false;
    for (qsizetype i = 0; i < call.size(); ++i) {
        const char c = asciitext::upper(call[i]);
        if (!isCallChar(c))
            return false;
        out.data[i] = c;
    }
    out.size = call.size();
    return true;
}

} // namespace

CountryTable CountryTable::parse(QByteArrayView text, Report *report)
{
    CountryTable table;
    Report counts;
    qsizetype at = 0;
    while (at < text.size()) {
        // A record: eight fields ended by ":" and then the aliases ended by ";".
        qsizetype headerEnd = at;
        int colons = 0;
        // A ';' before the eighth colon ends a broken record, so its aliases are not read as the
        // next record's header.
        while (headerEnd < text.size() && colons < 8) {
            const char c = text[headerEnd];
            if (c == ':')
                ++colons;
            else if (c == ';')
                break;
            ++headerEnd;
        }
        if (colons < 8) {
            // What is left is no record: blank lines end the file, anything else is damage.
            if (!text.sliced(at, headerEnd - at).trimmed().isEmpty())
                ++counts.skipped;
            // Steps past the ';' that stopped the scan, or past the end of the text.
            at = headerEnd + 1;
            continue;
        }
        // headerEnd lies just past the eighth colon, so the header slice keeps all eight colons
        // that parseRecord splits on. The aliases run to the next ';', or to the end when there is
        // no final ';'.
        qsizetype aliasEnd = text.indexOf(';', headerEnd);
        if (aliasEnd < 0)
            aliasEnd = text.size();
        if (table.parseRecord(text.sliced(at, headerEnd - at),
                              text.sliced(headerEnd, aliasEnd - headerEnd)))
            ++counts.countries;
        else
            ++counts.skipped;
        at = aliasEnd + 1;
    }
    // Both need every alias of the file: buildTrie empties prefixes_ into the trie, and the filter
    // covers calls_.
    table.buildTrie();
    table.buildExactFilter();
    for (std::size_t i = 0; i < table.countries_.size(); ++i) {
        Country &country = table.countries_[i];
        // A country without a DXCC number at index 5 gets the key 100005.
        country.entity = country.dxcc > 0 ? country.dxcc : OwnEntityBase + int(i);
        // Several countries may share a DXCC number (Sicily counts for Italy): the one that is
        // the entity itself answers for it.
        const auto known = table.byEntity_.constFind(country.entity);
        // The first country with a key answers for it, unless it is WAE-only and a later one is
        // not; that later one then takes its place.
        if (known == table.byEntity_.cend() ||
            (table.countries_[std::size_t(*known)].waeOnly && !country.waeOnly))
            table.byEntity_.insert(country.entity, int(i));
    }
    if (report)
        *report = counts;
    return table;
}

bool CountryTable::parseRecord(QByteArrayView header, QByteArrayView aliases)
{
    QByteArrayView fields[8];
    qsizetype from = 0;
    // The header holds exactly eight colons, so indexOf always finds one. The fields are name, CQ
    // zone, ITU zone, continent, latitude, west longitude, UTC offset and main prefix.
    for (QByteArrayView &field : fields) {
        const qsizetype colon = header.indexOf(':', from);
        field = header.sliced(from, colon - from).trimmed();
        from = colon + 1;
    }
    Country country;
    double westLongitude = 0;
    // Any bad field drops the whole record before anything is stored, so the alias indexes stay in
    // step with countries_.
    if (fields[0].isEmpty() || !toZone(fields[1], country.cqZone) ||
        !toZone(fields[2], country.ituZone) || !isContinent(fields[3]) ||
        !toNumber(fields[4], country.latitude) || !toNumber(fields[5], westLongitude) ||
        !toNumber(fields[6], country.utcOffset) || std::fabs(country.latitude) > 90 ||
        std::fabs(westLongitude) > 180)
        return false;
    QByteArrayView prefix = fields[7];
    if (prefix.startsWith('*')) {
        country.waeOnly = true;
        prefix = prefix.sliced(1);
    }
    if (prefix.isEmpty() || prefix.size() > MaxCallLength)
        return false;
    // The main prefix may also hold lower-case letters, which isCallChar alone refuses.
    for (char c : prefix) {
        if (!isCallChar(c) && !(c >= 'a' && c <= 'z'))
            return false;
    }
    country.name = fields[0].toByteArray();
    country.mainPrefix = prefix.toByteArray();
    setContinent(country.continent, fields[3]);
    country.longitude = -westLongitude;
    // fields[7] still carries its '*', as dxccNumberOf takes the prefix in the file's own form.
    country.dxcc = dxccNumberOf(fields[7]);
    // The index is taken before the push, so every alias below refers to this country.
    const int index = int(countries_.size());
    countries_.push_back(std::move(country));

    // A damaged alias is left out; the country keeps the others.
    qsizetype start = 0;
    // Runs one past the end so that the alias after the last comma is handled too.
    for (qsizetype i = 0; i <= aliases.size(); ++i) {
        if (i == aliases.size() || aliases[i] == ',') {
            const QByteArrayView token = aliases.sliced(start, i - start).trimmed();
            if (!token.isEmpty())
                addAlias(index, token);
            start = i + 1;
        }
    }
    return true;
}

void CountryTable::addAlias(int country, QByteArrayView token)
{
    Alias alias;
    alias.country = country;
    // A leading '=' marks an exact call, filed in calls_; any other token is a prefix.
    const bool exact = token.startsWith('=');
    if (exact)
        token = token.sliced(1);
    qsizetype end = 0;
    // The call ends at the first character that is no call character; everything after it must be
    // overrides.
    while (end < token.size() && isCallChar(token[end]))
        ++end;
    const QByteArrayView call = token.first(end);
    if (call.isEmpty() || call.size() > MaxCallLength)
        return;
    // Overrides follow the call in any order: (cq) [itu] <lat/lon> {continent} ~offset~.
    qsizetype at = end;
    while (at < token.size()) {
        const char open = token[at];
        const char close = open == '('   ? ')'
                           : open == '[' ? ']'
                           : open == '<' ? '>'
                           : open == '{' ? '}'
                           : open == '~' ? '~'
                                         : 0;
        // Any other character after the call, a lower-case letter for instance, drops the whole
        // alias.
        if (!close)
            return;
        // An override without its closing mark drops the alias.
        const qsizetype shut = token.indexOf(close, at + 1);
        if (shut < 0)
            return;
        const QByteArrayView inside = token.sliced(at + 1, shut - at - 1);
        int zone = 0;
        double a = 0;
        double b = 0;
        switch (open) {
        case '(':
        case '[':
            if (!toZone(inside, zone))
                return;
            (open == '(' ? alias.cqZone : alias.ituZone) = qint8(zone);
            break;
        case '<': {
            const qsizetype slash = inside.indexOf('/');
            if (slash < 0 || !toNumber(inside.first(slash), a) ||
                !toNumber(inside.sliced(slash + 1), b) || std::fabs(a) > 90 || std::fabs(b) > 180)
                return;
            alias.hasPosition = true;
            alias.latitude = float(a);
            // The file writes west as positive, so the sign is turned, as for the country.
            alias.longitude = float(-b);
            break;
        }
        case '{':
            if (!isContinent(inside))
                return;
            setContinent(alias.continent, inside);
            break;
        default:
            // The '~' case: offsets beyond 24 hours either way are refused.
            if (!toNumber(inside, a) || std::fabs(a) > 24)
                return;
            alias.hasOffset = true;
            alias.utcOffset = float(a);
            break;
        }
        at = shut + 1;
    }
    // insert_or_assign lets a later alias with the same text replace an earlier one, even one of
    // another country.
    AliasMap &into = exact ? calls_ : prefixes_;
    into.insert_or_assign(std::string(call.data(), std::size_t(call.size())), alias);
}

const Country *CountryTable::byEntity(int entity) const
{
    const auto it = byEntity_.constFind(entity);
    return it == byEntity_.cend() ? nullptr : &countries_[std::size_t(*it)];
}

// Each value comes from the alias where it overrides it (a zone of at least 0, a continent set,
// the position or offset flag) and from its country otherwise.
CountryMatch CountryTable::matchOf(const Alias &alias) const
{
    const Country &country = countries_[std::size_t(alias.country)];
    CountryMatch match;
    match.country = &country;
    match.cqZone = alias.cqZone >= 0 ? alias.cqZone : country.cqZone;
    match.ituZone = alias.ituZone >= 0 ? alias.ituZone : country.ituZone;
    std::memcpy(match.continent, alias.continent[0] ? alias.continent : country.continent,
                sizeof match.continent);
    match.latitude = alias.hasPosition ? alias.latitude : country.latitude;
    match.longitude = alias.hasPosition ? alias.longitude : country.longitude;
    match.utcOffset = alias.hasOffset ? alias.utcOffset : country.utcOffset;
    return match;
}

quint64 CountryTable::callHash(std::string_view call)
{
    // FNV-1a: a few cycles a byte for calls of a dozen bytes.
    quint64 hash = 14695981039346656037ull;
    for (const char c : call) {
        hash ^= quint8(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool CountryTable::mayBeExact(std::string_view call) const
{
    // An unbuilt filter answers no. A yes may be wrong, but a no is never wrong for a call in
    // calls_.
    if (exactFilter_.empty())
        return false;
    const quint64 hash = callHash(call);
    const auto bit = [this](quint64 n) {
        n %= FilterBits;
        // Bit n = 70000 lies in word 70000 / 64 = 1093, at bit 70000 - 69952 = 48.
        return (exactFilter_[n / 64] >> (n % 64)) & 1;
    };
    return bit(hash) && bit(hash >> 32);
}

void CountryTable::buildExactFilter()
{
    // 131072 bits in 2048 words of 64 bits.
    exactFilter_.assign(FilterBits / 64, 0);
    for (const auto &[call, alias] : calls_) {
        const quint64 hash = callHash(call);
        for (quint64 n : {hash % FilterBits, (hash >> 32) % FilterBits})
            exactFilter_[n / 64] |= quint64(1) << (n % 64);
    }
}

const CountryTable::Alias *CountryTable::exactCall(QByteArrayView call) const
{
    // The string_view finds a std::string key without a copy, through the transparent hash and
    // std::equal_to<>.
    const std::string_view key(call.data(), std::size_t(call.size()));
    if (!mayBeExact(key))
        return nullptr;
    const auto it = calls_.find(key);
    return it == calls_.end() ? nullptr : &it->second;
}

void CountryTable::buildTrie()
{
    // Sorting puts the prefixes that share a start side by side, each followed by its longer
    // forms, which addTrieNode relies on.
    PrefixList sorted(prefixes_.begin(), prefixes_.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    // From here on only the trie holds the prefixes; prefixes_ stays empty.
    prefixes_.clear();
    trie_.clear();
    edges_.clear();
    prefixAliases_.clear();
    addTrieNode(sorted.cbegin(), sorted.cend(), 0);
    // -1 marks a first character that no prefix starts with. longestPrefix begins at these
    // children, so the root's own alias is never read.
    firstStep_.fill(-1);
    const TrieNode &root = trie_[0];
    for (qint32 e = root.firstEdge; e < root.firstEdge + root.edgeCount; ++e)
        firstStep_[quint8(edges_[std::size_t(e)].c)] = edges_[std::size_t(e)].node;
}

// The node for the prefixes in [begin, end), which share their first depth characters and are
// sorted; its children are added after it.
qint32 CountryTable::addTrieNode(PrefixList::const_iterator begin, PrefixList::const_iterator end,
                                 std::size_t depth)
{
    // The node is reached by index, not by reference, because the recursive calls grow trie_ and
    // may move it.
    const auto index = qint32(trie_.size());
    trie_.emplace_back();
    // A prefix exactly depth characters long sorts before its longer forms and keys are unique, so
    // at most one alias ends at a node.
    if (begin != end && begin->first.size() == depth) {
        trie_[std::size_t(index)].alias = qint32(prefixAliases_.size());
        prefixAliases_.push_back(begin->second);
        ++begin;
    }
    // One edge per next character; the edges of a node lie together, the children follow.
    std::vector<PrefixList::const_iterator> groups;
    for (auto it = begin; it != end; ++it) {
        // Every prefix left is longer than depth, so first[depth] exists. A new group starts where
        // that character changes: for "K", "KH6" and "KL", the node at depth 1 ends "K" and has
        // groups 'H' and 'L'.
        if (groups.empty() || (*(it - 1)).first[depth] != it->first[depth])
            groups.push_back(it);
    }
    const auto firstEdge = qint32(edges_.size());
    trie_[std::size_t(index)].firstEdge = firstEdge;
    trie_[std::size_t(index)].edgeCount = qint32(groups.size());
    // The edges are reserved before the children are built, so a node's edges stay side by side;
    // each edge is filled in once its child's index is known.
    edges_.resize(edges_.size() + groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto groupEnd = g + 1 < groups.size() ? groups[g + 1] : end;
        const char c = groups[g]->first[depth];
        const qint32 child = addTrieNode(groups[g], groupEnd, depth + 1);
        edges_[std::size_t(firstEdge) + g] = TrieEdge{c, child};
    }
    return index;
}

const CountryTable::Alias *CountryTable::longestPrefix(QByteArrayView text) const
{
    if (trie_.empty())
        return nullptr;
    if (text.isEmpty())
        return nullptr;
    const qint32 first = firstStep_[quint8(text[0])];
    if (first < 0)
        return nullptr;
    const TrieNode *node = &trie_[std::size_t(first)];
    const Alias *found = node->alias >= 0 ? &prefixAliases_[std::size_t(node->alias)] : nullptr;
    for (const char c : text.sliced(1)) {
        const TrieEdge *edge = edges_.data() + node->firstEdge;
        const TrieEdge *edgesEnd = edge + node->edgeCount;
        while (edge != edgesEnd && edge->c != c)
            ++edge;
        if (edge == edgesEnd)
            break;
        node = &trie_[std::size_t(edge->node)];
        if (node->alias >= 0)
            found = &prefixAliases_[std::size_t(node->alias)];
    }
    return found;
}

// Exact calls first; then the portable forms: modifiers (/P, /M, /QRP ...) are dropped, /MM and
// /AM count for no country, a single digit moves the call to that call area, and of two remaining
// parts the shorter is the prefix the station operates under (the first when both are as long,
// as a prefix is written before the call). The longest matching prefix decides.
CountryMatch CountryTable::lookup(QByteArrayView rawCall) const
{
    CallText call;
    // An empty table, or a call that normalise refuses, is unknown, with noCountry false.
    if (countries_.empty() || !normalise(rawCall, call))
        return {};
    // The whole call, slashes included, is tried before the portable rules, so a file entry such
    // as "=W1AW/4" wins.
    if (const Alias *alias = exactCall(call.view()))
        return matchOf(*alias);

    QByteArrayView parts[4];
    int count = 0;
    char areaDigit = 0;
    qsizetype start = 0;
    const QByteArrayView whole = call.view();
    // Runs to the size itself so the part after the last slash is taken; empty parts from doubled
    // or outer slashes are skipped.
    for (qsizetype i = 0; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != '/')
            continue;
        const QByteArrayView part = whole.sliced(start, i - start);
        start = i + 1;
        if (part.isEmpty())
            continue;
        // The first non-empty part is always kept, even "P" or "MM", so only later parts can be
        // modifiers or area digits.
        const bool first = count == 0 && areaDigit == 0;
        if (!first && isNoCountryModifier(part)) {
            CountryMatch none;
            none.noCountry = true;
            return none;
        }
        if (!first && isModifier(part))
            continue;
        if (!first && part.size() == 1 && isDigit(part[0])) {
            // A later single digit replaces an earlier one.
            areaDigit = part[0];
            continue;
        }
        // A fifth kept part makes the call unknown.
        if (count == 4)
            return {};
        parts[count++] = part;
    }
    // Only when every part is empty, as in "/".
    if (count == 0)
        return {};

    const Alias *alias = nullptr;
    if (count == 1) {
        // The area digit is used only when one part remains; with two or more it is ignored.
        if (areaDigit) {
            // The call with its area digit (the last digit before the suffix) replaced.
            CallText moved = call;
            const QByteArrayView base = parts[0];
            qsizetype digit = base.size() - 1;
            // For "W1AW/4" the last digit of "W1AW" is the 1 at index 1, so the lookup uses
            // "W4AW"; a base without a digit is unknown.
            while (digit >= 0 && !isDigit(base[digit]))
                --digit;
            if (digit < 0)
                return {};
            // The base is copied to the start of moved, as it need not begin at the start of the
            // call ("/W1AW/4").
            std::memcpy(moved.data, base.data(), std::size_t(base.size()));
            moved.data[digit] = areaDigit;
            moved.size = base.size();
            alias = longestPrefix(moved.view());
        } else {
            // Without its modifiers the call may be an exact call of the file (3D2AG of 3D2AG/QRP).
            if (parts[0].size() != whole.size())
                alias = exactCall(parts[0]);
            if (!alias)
                alias = longestPrefix(parts[0]);
        }
    } else {
        int prefix = 0;
        // Ties keep the earlier part. In "DL/W1AW" the prefix is "DL", in "W1AW/KH6" it is "KH6",
        // and in "KH6/DL1", where both are three long, it is "KH6".
        for (int i = 1; i < count; ++i) {
            if (parts[i].size() < parts[prefix].size())
                prefix = i;
        }
        alias = longestPrefix(parts[prefix]);
        // No country has that prefix: the other part may be the call after all.
        for (int i = 0; !alias && i < count; ++i) {
            if (i != prefix) {
                alias = exactCall(parts[i]);
                if (!alias)
                    alias = longestPrefix(parts[i]);
            }
        }
    }
    // With no alias the answer is unknown: country nullptr and noCountry false.
    return alias ? matchOf(*alias) : CountryMatch{};
}
