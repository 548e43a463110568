/*
 * Keeps corners sorted in a red-black tree held in one array, with array positions as links.
 * insert descends to an empty place, appends a node there and lets fixAfterInsert recolour and
 * rotate back into balance, which keeps find's path logarithmic in the number of nodes. first and
 * next walk the keys in order through the parent links, without a stack. Appending may move the
 * array, so positions stay good across an insert while node references and pointers do not.
 */
#include "model/IndexTripleMap.h"

IndexTripleMap::IndexTripleMap() : root_(kNone)
{
    // Must be the first append, so that the sentinel lands at position 0, which is kNone. Its
    // black colour lets the balancing code read the colour of an empty child or of the root's
    // parent without a special case.
    nodes_.append(Node{IndexTriple{0, 0, 0}, 0, kNone, kNone, kNone, kBlack});
}

bool IndexTripleMap::find(const IndexTriple& key, uint32_t& value) const
{
    uint32_t n = root_;
    while (n != kNone) {
        const Node& node = nodes_[n];
        if (key < node.key)
            n = node.left;
        else if (node.key < key)
            n = node.right;
        else {
            // Neither key is less than the other, so they are equal.
            value = node.value;
            return true;
        }
    }
    return false;
}

bool IndexTripleMap::insert(const IndexTriple& key, uint32_t value, uint32_t* existing)
{
    uint32_t parent = kNone, n = root_;
    // Remembers the last turn, which is the side of parent where the new node will hang.
    bool left = false;
    while (n != kNone) {
        const Node& node = nodes_[n];
        parent = n;
        if (key < node.key) {
            n = node.left;
            left = true;
        } else if (node.key < key) {
            n = node.right;
            left = false;
        } else {
            if (existing)
                *existing = node.value;
            return false;
        }
    }
    // A red node leaves the black heights as they were, so the one rule it can break is that a red
    // node has no red child.
    const uint32_t z = nodes_.append(Node{key, value, parent, kNone, kNone, kRed});
    if (parent == kNone)
        root_ = z;
    else if (left)
        nodes_[parent].left = z;
    else
        nodes_[parent].right = z;
    fixAfterInsert(z);
    return true;
}

// Lifts x's right child y into x's place and makes x its left child; y's old left subtree, whose
// keys lie between the two, becomes x's right. Key order is unchanged. The right child must not be
// the sentinel.
void IndexTripleMap::rotateLeft(uint32_t x)
{
    Node* t = nodes_.data();
    const uint32_t y = t[x].right;
    t[x].right = t[y].left;
    if (t[y].left != kNone)
        t[t[y].left].parent = x;
    t[y].parent = t[x].parent;
    if (t[x].parent == kNone)
        root_ = y;
    else if (x == t[t[x].parent].left)
        t[t[x].parent].left = y;
    else
        t[t[x].parent].right = y;
    t[y].left = x;
    t[x].parent = y;
}

// Mirror of rotateLeft: the left child rises and must not be the sentinel.
void IndexTripleMap::rotateRight(uint32_t x)
{
    Node* t = nodes_.data();
    const uint32_t y = t[x].left;
    t[x].left = t[y].right;
    if (t[y].right != kNone)
        t[t[y].right].parent = x;
    t[y].parent = t[x].parent;
    if (t[x].parent == kNone)
        root_ = y;
    else if (x == t[t[x].parent].right)
        t[t[x].parent].right = y;
    else
        t[t[x].parent].left = y;
    t[y].right = x;
    t[x].parent = y;
}

void IndexTripleMap::fixAfterInsert(uint32_t z)
{
    // Stays valid throughout, since rotations relink nodes but append none.
    Node* t = nodes_.data();
    // The sentinel is black, so the loop stops at the root's parent.
    while (t[t[z].parent].colour == kRed) {
        // A red parent is not the root, which is black on entry, so g is a real node.
        const uint32_t p = t[z].parent, g = t[p].parent;
        if (p == t[g].left) {
            const uint32_t uncle = t[g].right;
            if (t[uncle].colour == kRed) {
                t[p].colour = kBlack;
                t[uncle].colour = kBlack;
                t[g].colour = kRed;
                // Recolouring moves the possible red pair two levels up, so the loop goes on from
                // the grandparent.
                z = g;
            } else {
                // An inner child is first turned into an outer one, so that the single rotation at
                // the grandparent is enough.
                if (z == t[p].right) {
                    z = p;
                    rotateLeft(z);
                }
                t[t[z].parent].colour = kBlack;
                t[t[t[z].parent].parent].colour = kRed;
                rotateRight(t[t[z].parent].parent);
            }
        } else {
            const uint32_t uncle = t[g].left;
            if (t[uncle].colour == kRed) {
                t[p].colour = kBlack;
                t[uncle].colour = kBlack;
                t[g].colour = kRed;
                z = g;
            } else {
                if (z == t[p].left) {
                    z = p;
                    rotateRight(z);
                }
                // Inserting ascending keys A, B, C ends here: B turns black, A red, and rotating A
                // left leaves B on top with two red children.
                t[t[z].parent].colour = kBlack;
                t[t[t[z].parent].parent].colour = kRed;
                rotateLeft(t[t[z].parent].parent);
            }
        }
    }
    t[root_].colour = kBlack;
    // Rotations may have pointed the sentinel's parent somewhere; it must stay empty.
    t[kNone].parent = kNone;
}

uint32_t IndexTripleMap::first() const
{
    uint32_t n = root_;
    if (n == kNone)
        return kNone;
    while (nodes_[n].left != kNone)
        n = nodes_[n].left;
    return n;
}

uint32_t IndexTripleMap::next(uint32_t n) const
{
    if (nodes_[n].right != kNone) {
        n = nodes_[n].right;
        while (nodes_[n].left != kNone)
            n = nodes_[n].left;
        return n;
    }
    // With no right subtree, the successor is the first ancestor reached from its left side.
    // Climbing past the root ends at kNone.
    uint32_t p = nodes_[n].parent;
    while (p != kNone && n == nodes_[p].right) {
        n = p;
        p = nodes_[p].parent;
    }
    return p;
}

// Returns the number of black nodes down to the sentinel, itself counted as 1, or -1 when a rule
// is broken. The bounds come from all ancestors and are exclusive, so a misplaced or duplicate key
// fails. A black root with two red leaves gives 1 on each side and 2 in total.
int IndexTripleMap::blackHeight(uint32_t n, const IndexTriple* low, const IndexTriple* high) const
{
    if (n == kNone)
        return 1;
    const Node& node = nodes_[n];
    if ((low && !(*low < node.key)) || (high && !(node.key < *high)))
        return -1;
    if (node.left != kNone && nodes_[node.left].parent != n)
        return -1;
    if (node.right != kNone && nodes_[node.right].parent != n)
        return -1;
    if (node.colour == kRed && (nodes_[node.left].colour == kRed || nodes_[node.right].colour == kRed))
        return -1;
    const int l = blackHeight(node.left, low, &node.key);
    const int r = blackHeight(node.right, &node.key, high);
    // A failure on the right alone is caught too, because -1 differs from any valid l.
    if (l < 0 || l != r)
        return -1;
    return l + (node.colour == kBlack ? 1 : 0);
}

bool IndexTripleMap::valid() const
{
    if (nodes_[kNone].colour != kBlack || nodes_[root_].colour != kBlack)
        return false;
    if (root_ != kNone && nodes_[root_].parent != kNone)
        return false;
    return blackHeight(root_, nullptr, nullptr) > 0;
}
