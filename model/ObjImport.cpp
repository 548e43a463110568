#include "model/ObjImport.h"

#include "model/IndexTripleMap.h"
#include "model/Mesh.h"
#include "text/FailureReason.h"

#include <cstdlib>
#include <cstring>
#include <vector>

float readSignedFloat(TokenReader& reader, char* token)
{
    if (!reader.next(token, isAlphabetical))
        return 0.0f;
    if (token[0] == '-' && token[1] == '\0')
        return reader.next(token, isAlphabetical) ? -float(std::atof(token)) : -0.0f;
    return float(std::atof(token));
}

namespace {

// The tokenizer's rules (TokenReader::next with isAlphabetical) applied to the loaded
// text in place: no copy per token and no limit on a line's length.
struct Scanner {
    const char* text;
    uint32_t end; // the scan stops here; text[length] is the terminator
    uint32_t cursor = 0;
    uint32_t start = 0, stop = 0; // the last token

    bool next()
    {
        const uint32_t i = skipWhiteSpace(text, cursor, end);
        if (i >= end) {
            cursor = i;
            return false;
        }
        start = i;
        stop = cursor = tokenEnd(text, i, end, isAlphabetical);
        return true;
    }
    uint32_t size() const { return stop - start; }
    char first() const { return text[start]; }
    bool is(char c) const { return size() == 1 && text[start] == c; }
    // Up to the next line break.
    uint32_t lineEnd() const { return ::lineEnd(text, cursor, end); }
};

// atof of the token as the tokenizer would hand it over (cut to 255 characters).
double slowValue(const char* s, uint32_t n)
{
    char buffer[TokenReader::kBufferSize];
    if (n > TokenReader::kBufferSize - 1)
        n = TokenReader::kBufferSize - 1;
    std::memcpy(buffer, s, n);
    buffer[n] = '\0';
    return std::atof(buffer);
}

// A number token (digits and full stops) as atof reads it. Up to 2^53 in the digits and
// 22 decimals, both the digits and the power of ten are exact doubles, so one division
// rounds exactly as atof does; anything longer goes to atof itself, as does a token
// longer than the tokenizer hands over (leading zeros would otherwise reach the digits
// it cuts off).
double numberValue(const char* s, uint32_t n)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n > TokenReader::kBufferSize - 1)
        return slowValue(s, n);
    uint64_t digits = 0;
    uint32_t i = 0, decimals = 0;
    for (; i < n && s[i] != '.'; ++i) {
        if (digits >= (uint64_t(1) << 53) / 10)
            return slowValue(s, n);
        digits = digits * 10 + uint64_t(s[i] - '0');
    }
    if (i < n) {
        for (++i; i < n && s[i] != '.'; ++i, ++decimals) {
            if (digits >= (uint64_t(1) << 53) / 10 || decimals >= 22)
                return slowValue(s, n);
            digits = digits * 10 + uint64_t(s[i] - '0');
        }
    }
    return double(digits) / powers[decimals];
}

float tokenValue(const Scanner& s)
{
    if (isNumeric(s.first()))
        return float(numberValue(s.text + s.start, s.size()));
    return float(slowValue(s.text + s.start, s.size())); // words such as "inf" and "nan"
}

float signedValue(Scanner& s)
{
    if (!s.next())
        return 0.0f;
    if (s.is('-'))
        return s.next() ? -tokenValue(s) : -0.0f;
    return tokenValue(s);
}

// The leading digits of a number token (as atoi), saturating far above any list.
uint32_t tokenNumber(const Scanner& s)
{
    uint64_t v = 0;
    for (uint32_t i = s.start; i < s.stop && isNumeric(s.text[i]); ++i)
        if ((v = v * 10 + uint64_t(s.text[i] - '0')) > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    return uint32_t(v);
}

// A corner number, possibly negative (relative), resolved against `count` entries read so
// far. The scanner holds the first token of the number. False when it is not a number or
// points outside the list.
bool resolve(Scanner& s, uint32_t count, uint32_t& out)
{
    bool negative = false;
    if (s.is('-')) {
        if (!s.next())
            return false;
        negative = true;
    }
    if (!isNumeric(s.first()))
        return false;
    const uint32_t n = tokenNumber(s);
    if (n == 0 || n > count)
        return false;
    out = negative ? count - n : n - 1;
    return true;
}

// Recently seen corners in front of the map. Neighbouring faces share corners, so most
// corners are found here without a descent of the tree; the map stays the one record of
// every corner, so the numbering is the same either way.
class CornerCache {
public:
    CornerCache() : slots_(kSlots, Slot{IndexTriple{0, 0, 0}, kEmpty}) {}
    bool find(const IndexTriple& key, uint32_t& vertex) const
    {
        const Slot& s = slots_[slot(key)];
        if (s.vertex == kEmpty || !(s.key == key))
            return false;
        vertex = s.vertex;
        return true;
    }
    void put(const IndexTriple& key, uint32_t vertex) { slots_[slot(key)] = Slot{key, vertex}; }

private:
    static const uint32_t kSlots = 4096, kEmpty = 0xFFFFFFFFu;
    struct Slot {
        IndexTriple key;
        uint32_t vertex;
    };
    static uint32_t slot(const IndexTriple& k)
    {
        return ((k.position * 73856093u) ^ (k.texCoord * 19349663u) ^ (k.normal * 83492791u)) & (kSlots - 1);
    }
    std::vector<Slot> slots_;
};

const char* const badCorner = "face corner not a number of a vertex, texture coordinate or normal read so far";

struct ObjLists {
    std::vector<float> positions, normals, texCoords;
    std::vector<uint32_t> corners; // vertex numbers, three per triangle
    IndexTripleMap map;
    CornerCache cache;

    uint32_t vertexOf(const IndexTriple& key)
    {
        uint32_t vertex;
        if (cache.find(key, vertex))
            return vertex;
        const uint32_t fresh = map.size();
        if (map.insert(key, fresh, &vertex))
            vertex = fresh;
        cache.put(key, vertex);
        return vertex;
    }

    uint32_t positionCount() const { return uint32_t(positions.size() / 3); }
    uint32_t normalCount() const { return uint32_t(normals.size() / 3); }
    uint32_t texCoordCount() const { return uint32_t(texCoords.size() / 2); }

    // The face on the rest of the line as a fan of triangles.
    bool readFace(Scanner line)
    {
        uint32_t corner = 0, first = 0, previous = 0;
        while (line.next()) {
            IndexTriple key{0, 0, 0};
            if (!resolve(line, positionCount(), key.position))
                return failBecause(badCorner);
            // Look ahead for "/": a corner is v, v/vt, v//vn or v/vt/vn.
            Scanner after = line;
            if (after.next() && after.is('/')) {
                line = after;
                if (!line.next())
                    return failBecause(badCorner);
                bool normalFollows = line.is('/');
                if (!normalFollows) {
                    if (!resolve(line, texCoordCount(), key.texCoord))
                        return failBecause(badCorner);
                    after = line;
                    normalFollows = after.next() && after.is('/');
                    if (normalFollows)
                        line = after;
                }
                if (normalFollows && (!line.next() || !resolve(line, normalCount(), key.normal)))
                    return failBecause(badCorner);
            }
            const uint32_t vertex = vertexOf(key);
            if (corner >= 3) {
                corners.push_back(first);
                corners.push_back(previous);
            }
            corners.push_back(vertex);
            if (corner == 0)
                first = vertex;
            previous = vertex;
            ++corner;
        }
        // A face line without corners says nothing and is passed over; one or two corners
        // make no face.
        return corner == 0 || corner >= 3 || failBecause("face with fewer than three corners");
    }

    bool read(const char* text, uint32_t length)
    {
        Scanner s{text, length};
        while (s.next()) {
            const char c = s.first();
            if (c == 'v') {
                if (s.size() == 1) {
                    for (int k = 0; k < 3; ++k)
                        positions.push_back(signedValue(s));
                } else if (text[s.start + 1] == 'n') {
                    for (int k = 0; k < 3; ++k)
                        normals.push_back(signedValue(s));
                } else if (text[s.start + 1] == 't') {
                    for (int k = 0; k < 2; ++k)
                        texCoords.push_back(signedValue(s));
                }
            } else if (c == 'f') {
                Scanner line = s;
                line.end = s.lineEnd();
                if (!readFace(line))
                    return false;
                s.cursor = line.end;
            } else {
                s.cursor = s.lineEnd();
            }
        }
        return corners.size() <= 0x7FFFFFFFu || failBecause("too many face corners");
    }
};

} // namespace

bool Mesh::importObj(const char* path)
{
    clearFailureReason();
    TokenReader reader;
    if (!reader.loadFile(path))
        return false;
    ObjLists lists;
    if (!lists.read(reader.buffer(), reader.length()))
        return false;

    const bool hasNormals = !lists.normals.empty(), hasTexCoords = !lists.texCoords.empty();
    const int32_t normalOffset = 12, texCoordOffset = hasNormals ? 24 : 12;
    const int32_t vertexSize = 12 + (hasNormals ? 12 : 0) + (hasTexCoords ? 8 : 0);
    const uint32_t vertexCount = lists.map.size();
    float* vertices = static_cast<float*>(std::malloc(size_t(vertexCount) * size_t(vertexSize) + 1));
    const IndexTripleMap& map = lists.map;
    for (uint32_t n = map.first(); n != IndexTripleMap::kNone; n = map.next(n)) {
        const IndexTripleMap::Node& node = map.node(n);
        float* v = vertices + size_t(node.value) * size_t(vertexSize / 4);
        std::memcpy(v, &lists.positions[size_t(node.key.position) * 3], 12);
        if (hasNormals) {
            const float* normal = &lists.normals[size_t(node.key.normal) * 3];
            v[normalOffset / 4] = -normal[0];
            v[normalOffset / 4 + 1] = -normal[1];
            v[normalOffset / 4 + 2] = -normal[2];
        }
        if (hasTexCoords)
            std::memcpy(v + texCoordOffset / 4, &lists.texCoords[size_t(node.key.texCoord) * 2], 8);
    }
    uint32_t* indices = nullptr;
    if (!lists.corners.empty()) {
        indices = static_cast<uint32_t*>(std::malloc(lists.corners.size() * 4));
        std::memcpy(indices, lists.corners.data(), lists.corners.size() * 4);
    }

    DrawBatch* batch = createBatch();
    batch->attributes.append(VertexAttribute{Position, Float, 3, 0, 0});
    if (hasNormals)
        batch->attributes.append(VertexAttribute{Normal, Float, 3, normalOffset, 0});
    if (hasTexCoords)
        batch->attributes.append(VertexAttribute{TexCoord, Float, 2, texCoordOffset, 0});
    batch->setVertices(vertices, int32_t(vertexCount), vertexSize);
    batch->setIndices(indices, int32_t(lists.corners.size()), 4);
    batch->setPrimitiveType(Triangles);
    batches.append(batch);
    return true;
}
