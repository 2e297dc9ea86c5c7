#pragma once
// The country file that Linux radio programs share (cty.dat): countries with their zones,
// continent and position, the prefixes and exact calls that belong to each, and the lookup that
// tells the country of a call the way operators expect. Parsed once; the HomeStation and the log
// reader ask it, the DX list shows what it found.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Country {
    QByteArray name;
    QByteArray mainPrefix; // without the "*" mark
    int cqZone = 0;
    int ituZone = 0;
    char continent[3] = {}; // "EU", "NA", ...
    double latitude = 0;    // degrees, north positive
    double longitude = 0;   // degrees, east positive (the file writes west positive)
    double utcOffset = 0;   // hours
    bool waeOnly = false;   // "*": counts for WAE or CQ, not as its own DXCC entity
    int dxcc = 0;           // DXCC entity number, 0 when not known
    // Key of the DXCC entity the country counts for: the DXCC number when known, otherwise a
    // number of its own that no DXCC number uses.
    int entity = 0;
};

// What a call resolved to: the country with the zones and position that apply to this call.
struct CountryMatch {
    const Country *country = nullptr; // nullptr: unknown, or no country at all (maritime mobile)
    bool noCountry = false;           // /MM or /AM: counts for no country
    int cqZone = 0;
    int ituZone = 0;
    char continent[3] = {};
    double latitude = 0;
    double longitude = 0;
    double utcOffset = 0;
};

class CountryTable
{
public:
    struct Report {
        int countries = 0;
        int skipped = 0; // damaged country records left out
    };
    // Entity keys of countries without a DXCC number start here, above every DXCC number.
    static constexpr int OwnEntityBase = 100000;
    // Longer calls are no calls: the lookup answers unknown.
    static constexpr int MaxCallLength = 31;

    // Parses the text of a country file; damaged records are left out and counted.
    static CountryTable parse(QByteArrayView text, Report *report = nullptr);

    CountryMatch lookup(QByteArrayView call) const;

    bool isEmpty() const { return countries_.empty(); }
    const std::vector<Country> &countries() const { return countries_; }
    // The country with this DXCC entity key, or nullptr.
    const Country *byEntity(int entity) const;

private:
    struct Alias {
        int country = -1;
        qint8 cqZone = -1; // -1: the country's
        qint8 ituZone = -1;
        char continent[3] = {};
        bool hasPosition = false;
        bool hasOffset = false;
        float latitude = 0;
        float longitude = 0;
        float utcOffset = 0;
    };

    // The prefixes as a trie: a lookup walks the call once, whatever the prefix lengths.
    struct TrieNode {
        qint32 alias = -1; // into prefixAliases_; -1: no prefix ends here
        qint32 firstEdge = 0;
        qint32 edgeCount = 0;
    };
    struct TrieEdge {
        char c = 0;
        qint32 node = 0;
    };
    using PrefixList = std::vector<std::pair<std::string, Alias>>;

    bool parseRecord(QByteArrayView header, QByteArrayView aliases);
    void buildTrie();
    qint32 addTrieNode(PrefixList::const_iterator begin, PrefixList::const_iterator end,
                       std::size_t depth);
    void addAlias(int country, QByteArrayView token);
    CountryMatch matchOf(const Alias &alias) const;
    const Alias *exactCall(QByteArrayView call) const;
    const Alias *longestPrefix(QByteArrayView text) const;

    // Exact calls are looked up with views of the caller's bytes, without a copy. (QHash of
    // QByteArray costs some twenty times more per lookup with Debian's Qt 6.4.)
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept
        {
            return std::hash<std::string_view>{}(text);
        }
    };
    using AliasMap = std::unordered_map<std::string, Alias, ViewHash, std::equal_to<>>;

    std::vector<Country> countries_;
    AliasMap prefixes_; // while parsing; then in the trie
    AliasMap calls_;
    // A bit filter over the exact calls: most calls are none, and the filter, small enough to stay
    // in the cache, says so without touching the large table. Two bits per call.
    static constexpr int FilterBits = 1 << 17;
    std::vector<quint64> exactFilter_;
    static quint64 callHash(std::string_view call);
    bool mayBeExact(std::string_view call) const;
    void buildExactFilter();
    std::vector<Alias> prefixAliases_;
    std::vector<TrieNode> trie_;
    std::vector<TrieEdge> edges_;
    // The root's children by the call's first character: the root has an edge for nearly every
    // character, which a lookup would otherwise look through one by one.
    std::array<qint32, 256> firstStep_{};
    QHash<int, int> byEntity_;
};
