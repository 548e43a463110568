#include "model/ObjImport.h"

#include "model/IndexTripleMap.h"
#include "model/Mesh.h"
#include "text/FailureReason.h"

#include <cstddef>
#include <cstdio>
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
    uint32_t end;  // the scan stops here; text[length] is the terminator
    uint32_t cursor = 0;
    uint32_t start = 0, stop = 0;  // the last token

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
    return float(slowValue(s.text + s.start, s.size()));  // words such as "inf" and "nan"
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

// Corner to vertex number, numbering vertices in order of first use. Each position keeps
// a chain of its vertices, newest first: neighbouring faces name nearby positions, so the
// chains' heads and nodes are mostly in the cache, and a position rarely has more than a
// handful of vertices. A position that gathers more (a pole where every face brings its
// own texture coordinate or normal, or a file built to make one chain long) moves its
// vertices into an ordered map, so no lookup walks far.
class CornerTable {
public:
    struct Vertex {
        IndexTriple key;
        uint32_t previous;  // the vertex of the same position made before, or kNone
    };

    uint32_t size() const { return uint32_t(vertices_.size()); }
    const Vertex* vertices() const { return vertices_.data(); }

    // The vertex of this corner, made when it is new. `positions` is how many positions
    // have been read, all of them above key.position.
    uint32_t vertexOf(const IndexTriple& key, uint32_t positions)
    {
        if (key.position >= heads_.size())
            heads_.resize(positions, kNone);
        uint32_t& head = heads_[key.position];
        const uint32_t fresh = size();
        if (head == kCrowded) {
            uint32_t existing;
            if (!crowded_.insert(key, fresh, &existing))
                return existing;
            vertices_.push_back(Vertex{key, kNone});
            return fresh;
        }
        uint32_t walked = 0;
        for (uint32_t v = head; v != kNone; v = vertices_[v].previous, ++walked) {
            const IndexTriple& k = vertices_[v].key;
            if (k.texCoord == key.texCoord && k.normal == key.normal)
                return v;
        }
        vertices_.push_back(Vertex{key, head});
        if (walked < kLongestChain) {
            head = fresh;
        } else {
            for (uint32_t v = fresh; v != kNone; v = vertices_[v].previous)
                crowded_.insert(vertices_[v].key, v);
            head = kCrowded;
        }
        return fresh;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu, kCrowded = 0xFFFFFFFEu, kLongestChain = 32;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> heads_;  // by position: the newest vertex, kNone or kCrowded
    IndexTripleMap crowded_;
};

// Vertex numbers, three per triangle, in a block from std::malloc that the batch takes
// over as it is.
class CornerList {
public:
    CornerList() = default;
    CornerList(const CornerList&) = delete;
    CornerList& operator=(const CornerList&) = delete;
    ~CornerList() { std::free(data_); }

    size_t size() const { return size_; }
    // Room for n more numbers, written through the pointer; null when memory runs out.
    uint32_t* append(size_t n)
    {
        if (n > capacity_ - size_ && !grow(n))
            return nullptr;
        uint32_t* at = data_ + size_;
        size_ += n;
        return at;
    }
    // The block, no longer owned; null when empty.
    uint32_t* release()
    {
        uint32_t* d = size_ ? data_ : nullptr;
        if (!size_)
            std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
        return d;
    }

private:
    bool grow(size_t n)
    {
        size_t capacity = capacity_ ? capacity_ : 4096;
        while (capacity - size_ < n && capacity < (size_t(1) << 32))
            capacity *= 2;
        uint32_t* grown = capacity - size_ >= n && capacity <= (size_t(1) << 32)
                              ? static_cast<uint32_t*>(std::realloc(data_, capacity * 4))
                              : nullptr;
        if (!grown)
            return false;
        data_ = grown;
        capacity_ = capacity;
        return true;
    }
    uint32_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

const char* const badCorner = "face corner not a number of a vertex, texture coordinate or normal read so far";

const char* const outOfMemory = "out of memory";

// The common layouts of the lines, read straight from the text: numbers of plain digits
// and at most one full stop, a minus sign only right before a digit, corners v, v/vt,
// v//vn or v/vt/vn, blanks between them and nothing else up to the line's end. They give
// what the general rules give for such lines; a line in any other form, or a number these
// cannot convert exactly, is left to the general rules, having changed nothing. The text
// ends with a zero byte at `end`, which stops every loop here.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool endsItem(const char* p, const char* end) { return isBlank(*p) || isNewLine(*p) || p == end; }

// numberValue's conversion, in one pass over the digits.
inline bool fastNumber(const char*& p, const char* end, float& out)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const uint64_t kExact = (uint64_t(1) << 53) / 10;
    const bool negative = *p == '-';
    const char* start = p + negative;
    const char* q = start;
    if (!isNumeric(*q))
        return false;
    uint64_t digits = 0;
    for (; isNumeric(*q); ++q) {
        if (digits >= kExact)
            return false;
        digits = digits * 10 + uint64_t(*q - '0');
    }
    uint32_t decimals = 0;
    if (*q == '.')
        for (++q; isNumeric(*q); ++q, ++decimals) {
            if (digits >= kExact || decimals >= 22)
                return false;
            digits = digits * 10 + uint64_t(*q - '0');
        }
    if (q - start > std::ptrdiff_t(TokenReader::kBufferSize - 1) || !endsItem(q, end))
        return false;
    const float value = float(double(digits) / powers[decimals]);
    out = negative ? -value : value;
    p = q;
    return true;
}

// `count` numbers after the statement's word, then the line's end.
inline bool fastValues(const char* p, const char* end, int count, float* out, const char*& after)
{
    for (int k = 0; k < count; ++k) {
        while (isBlank(*p))
            ++p;
        if (!fastNumber(p, end, out[k]))
            return false;
    }
    while (isBlank(*p))
        ++p;
    if (!isNewLine(*p) && p != end)
        return false;
    after = p;
    return true;
}

// A corner number from 1 to `count`, made 0-based.
inline bool fastIndex(const char*& p, uint32_t count, uint32_t& out)
{
    uint32_t v = 0;
    const char* start = p;
    for (; isNumeric(*p); ++p)
        v = v * 10 + uint32_t(*p - '0');
    if (p == start || p - start > 9 || v == 0 || v > count)
        return false;
    out = v - 1;
    return true;
}

// The text's bytes, from a file or from memory.
class TextSource {
public:
    virtual ~TextSource() = default;
    // Up to n bytes into out; 0 at the end of the text or on an error.
    virtual size_t read(char* out, size_t n) = 0;
    virtual bool failed() const = 0;
};

class FileSource : public TextSource {
public:
    explicit FileSource(FILE* file) : file_(file) {}
    size_t read(char* out, size_t n) override { return std::fread(out, 1, n, file_); }
    bool failed() const override { return std::ferror(file_) != 0; }

private:
    FILE* file_;
};

// At most `piece` bytes a read, so that tests can move the window in small steps.
class MemorySource : public TextSource {
public:
    MemorySource(const char* text, size_t length, size_t piece) : text_(text), left_(length), piece_(piece) {}
    size_t read(char* out, size_t n) override
    {
        n = n < left_ ? n : left_;
        n = n < piece_ ? n : piece_;
        std::memcpy(out, text_, n);
        text_ += n;
        left_ -= n;
        return n;
    }
    bool failed() const override { return false; }

private:
    const char* text_;
    size_t left_, piece_;
};

// Whole lines of the text, a block at a time, in one buffer that is used again for each
// block: no file-sized allocation to fault in, and the text is parsed while the cache still
// holds it. The window ends just after a line break, or at the end of the text, and
// text()[end()] is always a zero byte. A token never spans a line break, so every token
// inside the window is whole; a statement that reads on past the window's end (a "v"
// whose numbers continue on later lines) is read again once the window has grown.
class TextWindow {
public:
    static const size_t kBlock = 256 * 1024;

    explicit TextWindow(TextSource& source) : source_(source) {}
    ~TextWindow() { std::free(buffer_); }
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    const char* text() const { return buffer_; }
    uint32_t end() const { return uint32_t(end_); }
    // Nothing of the text lies beyond the window.
    bool last() const { return exhausted_; }

    // Drops the text before `keep` (which becomes position 0) and reads until the window
    // holds at least one more line break, or the rest of the text. False, with the reason
    // set, when reading fails.
    bool advance(size_t keep)
    {
        if (keep && data_ > keep)
            std::memmove(buffer_, buffer_ + keep, data_ - keep);
        data_ = data_ > keep ? data_ - keep : 0;
        size_t searched = data_;
        for (;;) {
            if (capacity_ - data_ < kBlock + 1 && !grow())
                return failBecause("out of memory");
            const size_t n = source_.read(buffer_ + data_, capacity_ - 1 - data_);
            if (source_.failed())
                return failBecauseOfErrno("cannot read file");
            total_ += n;
            if (total_ >= 0xFFFFFFFFull)
                return failBecause("file too large");
            data_ += n;
            buffer_[data_] = '\0';
            if (n == 0) {
                exhausted_ = true;
                end_ = data_;
                return true;
            }
            for (size_t i = data_; i > searched; --i)
                if (isNewLine(buffer_[i - 1])) {
                    end_ = i;
                    return true;
                }
            searched = data_;
        }
    }

private:
    bool grow()
    {
        const size_t capacity = capacity_ ? capacity_ * 2 : 2 * kBlock + 1;
        char* grown = capacity < (size_t(1) << 33) ? static_cast<char*>(std::realloc(buffer_, capacity)) : nullptr;
        if (!grown)
            return false;
        buffer_ = grown;
        capacity_ = capacity;
        return true;
    }

    TextSource& source_;
    char* buffer_ = nullptr;
    size_t capacity_ = 0, data_ = 0, end_ = 0;
    uint64_t total_ = 0;
    bool exhausted_ = false;
};

struct ObjLists {
    std::vector<float> positions, normals, texCoords;
    CornerList corners;
    CornerTable table;

    uint32_t positionCount() const { return uint32_t(positions.size() / 3); }
    uint32_t normalCount() const { return uint32_t(normals.size() / 3); }
    uint32_t texCoordCount() const { return uint32_t(texCoords.size() / 2); }

    // The face's corners, numbered, as a fan of triangles.
    bool addFace(const IndexTriple* keys, uint32_t n)
    {
        uint32_t* out = corners.append(size_t(n - 2) * 3);
        if (!out)
            return failBecause(outOfMemory);
        const uint32_t positions = positionCount();
        const uint32_t first = table.vertexOf(keys[0], positions);
        uint32_t previous = table.vertexOf(keys[1], positions);
        for (uint32_t k = 2; k < n; ++k, out += 3) {
            const uint32_t vertex = table.vertexOf(keys[k], positions);
            out[0] = first;
            out[1] = previous;
            out[2] = vertex;
            previous = vertex;
        }
        return true;
    }

    // The face on the rest of the line by the general rules.
    bool readFace(Scanner line)
    {
        std::vector<IndexTriple> keys;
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
            keys.push_back(key);
        }
        // A face line without corners says nothing and is passed over; one or two corners
        // make no face.
        if (keys.empty())
            return true;
        if (keys.size() < 3)
            return failBecause("face with fewer than three corners");
        return keys.size() <= 0x7FFFFFFFu / 3 ? addFace(keys.data(), uint32_t(keys.size()))
                                              : failBecause("too many face corners");
    }

    // The face in the common layout, or false, having changed nothing.
    bool fastFace(const char* p, const char* end, const char*& after, bool& ok)
    {
        const uint32_t kMost = 16;
        IndexTriple keys[kMost];
        uint32_t n = 0;
        const uint32_t positions = positionCount(), texCoords = texCoordCount(), normals = normalCount();
        for (;;) {
            while (isBlank(*p))
                ++p;
            if (isNewLine(*p) || p == end)
                break;
            if (n == kMost)
                return false;
            IndexTriple& key = keys[n++];
            key = IndexTriple{0, 0, 0};
            if (!fastIndex(p, positions, key.position))
                return false;
            if (*p == '/') {
                if (*++p == '/') {
                    if (!fastIndex(++p, normals, key.normal))
                        return false;
                } else {
                    if (!fastIndex(p, texCoords, key.texCoord))
                        return false;
                    if (*p == '/' && !fastIndex(++p, normals, key.normal))
                        return false;
                }
            }
            if (!endsItem(p, end))
                return false;
        }
        if (n < 3)
            return false;
        after = p;
        ok = addFace(keys, n);
        return true;
    }

    bool read(TextSource& source, bool fastForms)
    {
        TextWindow window(source);
        if (!window.advance(0))
            return false;
        const char* text = window.text();
        const char* end = text + window.end();
        Scanner s{text, window.end()};
        for (;;) {
            const uint32_t statement = s.cursor;
            if (!s.next()) {
                if (window.last())
                    break;
                if (!window.advance(statement))
                    return false;
                text = window.text();
                end = text + window.end();
                s = Scanner{text, window.end()};
                continue;
            }
            const char c = s.first();
            const char* after = nullptr;
            if (c == 'v') {
                const char kind = s.size() == 1 ? ' ' : text[s.start + 1];
                std::vector<float>* list = kind == ' '   ? &positions
                                           : kind == 'n' ? &normals
                                           : kind == 't' ? &texCoords
                                                         : nullptr;
                if (!list)
                    continue;
                const int count = kind == 't' ? 2 : 3;
                float v[3];
                if (fastForms && fastValues(text + s.cursor, end, count, v, after)) {
                    s.cursor = uint32_t(after - text);
                } else {
                    for (int k = 0; k < count; ++k)
                        v[k] = signedValue(s);
                    if (s.cursor >= s.end && !window.last()) {
                        // The numbers go on past the window: read the statement again.
                        if (!window.advance(statement))
                            return false;
                        text = window.text();
                        end = text + window.end();
                        s = Scanner{text, window.end()};
                        continue;
                    }
                }
                list->insert(list->end(), v, v + count);
            } else if (c == 'f') {
                bool ok = true;
                if (fastForms && fastFace(text + s.cursor, end, after, ok)) {
                    if (!ok)
                        return false;
                    s.cursor = uint32_t(after - text);
                    continue;
                }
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

}  // namespace

namespace {

bool importFrom(Mesh& mesh, TextSource& source, bool fastForms)
{
    ObjLists lists;
    if (!lists.read(source, fastForms))
        return false;

    const bool hasNormals = !lists.normals.empty(), hasTexCoords = !lists.texCoords.empty();
    const int32_t normalOffset = 12, texCoordOffset = hasNormals ? 24 : 12;
    const int32_t vertexSize = 12 + (hasNormals ? 12 : 0) + (hasTexCoords ? 8 : 0);
    const uint32_t vertexCount = lists.table.size();
    float* vertices = static_cast<float*>(std::malloc(size_t(vertexCount) * size_t(vertexSize) + 1));
    if (!vertices)
        return failBecause(outOfMemory);
    const CornerTable::Vertex* made = lists.table.vertices();
    const float *positions = lists.positions.data(), *normals = lists.normals.data(),
                *texCoords = lists.texCoords.data();
    float* v = vertices;
    for (uint32_t n = 0; n < vertexCount; ++n) {
        const IndexTriple& key = made[n].key;
        std::memcpy(v, positions + size_t(key.position) * 3, 12);
        v += 3;
        if (hasNormals) {
            const float* normal = normals + size_t(key.normal) * 3;
            v[0] = -normal[0];
            v[1] = -normal[1];
            v[2] = -normal[2];
            v += 3;
        }
        if (hasTexCoords) {
            std::memcpy(v, texCoords + size_t(key.texCoord) * 2, 8);
            v += 2;
        }
    }
    const size_t indexCount = lists.corners.size();

    DrawBatch* batch = mesh.createBatch();
    batch->attributes.append(VertexAttribute{Position, Float, 3, 0, 0});
    if (hasNormals)
        batch->attributes.append(VertexAttribute{Normal, Float, 3, normalOffset, 0});
    if (hasTexCoords)
        batch->attributes.append(VertexAttribute{TexCoord, Float, 2, texCoordOffset, 0});
    batch->setVertices(vertices, int32_t(vertexCount), vertexSize);
    batch->setIndices(lists.corners.release(), int32_t(indexCount), 4);
    batch->setPrimitiveType(Triangles);
    mesh.batches.append(batch);
    return true;
}

}  // namespace

bool importObjText(Mesh& mesh, const char* text, size_t length, bool fastForms, size_t piece)
{
    MemorySource source(text, length, piece);
    return importFrom(mesh, source, fastForms);
}

bool Mesh::importObj(const char* path)
{
    clearFailureReason();
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return failBecauseOfErrno("cannot open file");
    FileSource source(file);
    const bool ok = importFrom(*this, source, true);
    std::fclose(file);
    return ok;
}
