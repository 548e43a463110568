#pragma once

#include "text/GrowArray.h"

#include <cstdint>

// An OBJ corner: 0-based position, texture-coordinate and normal numbers.
struct IndexTriple {
    uint32_t position;
    uint32_t texCoord;
    uint32_t normal;
};

// Lexicographic, position first, as unsigned numbers.
inline bool operator<(const IndexTriple& a, const IndexTriple& b)
{
    if (a.position != b.position)
        return a.position < b.position;
    if (a.texCoord != b.texCoord)
        return a.texCoord < b.texCoord;
    return a.normal < b.normal;
}
inline bool operator==(const IndexTriple& a, const IndexTriple& b)
{
    return a.position == b.position && a.texCoord == b.texCoord && a.normal == b.normal;
}

// Ordered map from corner to vertex number: a red-black tree whose nodes live in one
// pool and link by pool position, so an insert allocates nothing but the pool's
// occasional doubling and the whole tree is freed at once. Node 0 is the shared sentinel
// standing for every empty child and for the root's parent.
class IndexTripleMap {
public:
    static constexpr uint32_t kNone = 0;  // the sentinel's position
    static constexpr uint8_t kRed = 0, kBlack = 1;

    struct Node {
        IndexTriple key;
        uint32_t value;
        uint32_t parent, left, right;
        uint8_t colour;
    };

    IndexTripleMap();

    uint32_t size() const { return nodes_.count() - 1; }
    // False when the key is absent.
    bool find(const IndexTriple& key, uint32_t& value) const;
    // One descent: when the key is present, leaves the map as it is, stores the value it
    // holds in `existing` (if given) and returns false; otherwise links a new red node and
    // rebalances.
    bool insert(const IndexTriple& key, uint32_t value, uint32_t* existing = nullptr);

    // In key order: the leftmost node, then successors; kNone after the last.
    uint32_t first() const;
    uint32_t next(uint32_t node) const;
    const Node& node(uint32_t i) const { return nodes_[i]; }

    // Checks the tree's invariants (ordering, parent links, black root, no red node with a
    // red child, equal black heights); for tests.
    bool valid() const;

private:
    void rotateLeft(uint32_t x);
    void rotateRight(uint32_t x);
    void fixAfterInsert(uint32_t z);
    int blackHeight(uint32_t n, const IndexTriple* low, const IndexTriple* high) const;

    GrowArray<Node> nodes_;
    uint32_t root_;
};
