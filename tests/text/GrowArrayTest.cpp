/*
 * Checks how GrowArray keeps its storage: when it grows, what the two ways of removing do to
 * order, and which operations copy, hand over, keep or free the buffer. The arrays mostly come
 * from filled, and idsOf turns them back into plain id lists, so one comparison covers count,
 * order and content. Capacity and data pointer are checked beside the elements, since they alone
 * tell a kept buffer from a replaced one.
 */
#include "text/GrowArray.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Record {
    int id;
    float weight;
};

std::vector<int> idsOf(const GrowArray<Record>& array)
{
    std::vector<int> ids;
    for (const Record& r : array)
        ids.push_back(r.id);
    return ids;
}

// Ids count up from 0, so an id equals the index it was appended at, and any reordering shows.
GrowArray<Record> filled(int n)
{
    GrowArray<Record> array;
    for (int i = 0; i < n; ++i)
        array.append(Record{i, float(i) / 2});
    return array;
}

}  // namespace

TEST(GrowArray, GrowsTo32ThenDoubles)
{
    GrowArray<Record> array;
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    // {elements after the append, capacity}
    const std::pair<uint32_t, uint32_t> steps[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 128}};
    // Carries over between the rows, so each row appends only the difference: {33, 64} adds one
    // element to the 32 present, and that one forces the doubling.
    uint32_t n = 0;
    for (auto [count, capacity] : steps) {
        for (; n < count; ++n)
            EXPECT_EQ(array.append(Record{int(n), 0.5f}), n);
        EXPECT_EQ(array.count(), count);
        EXPECT_EQ(array.capacity(), capacity);
    }
    for (uint32_t i = 0; i < array.count(); ++i)
        EXPECT_EQ(array[i].id, int(i));
}

TEST(GrowArray, Removals)
{
    struct Case {
        bool keepOrder;
        uint32_t index;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {true, 0, {1, 2, 3, 4}},    {true, 2, {0, 1, 3, 4}},     {true, 4, {0, 1, 2, 3}},
        {false, 0, {4, 1, 2, 3}},   {false, 2, {0, 1, 4, 3}},    {false, 4, {0, 1, 2, 3}},
        {true, 5, {0, 1, 2, 3, 4}}, {false, 9, {0, 1, 2, 3, 4}},  // out of range: no effect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.keepOrder ? "remove " : "removeSwapLast ") << c.index);
        GrowArray<Record> array = filled(5);
        if (c.keepOrder)
            array.remove(c.index);
        else
            array.removeSwapLast(c.index);
        EXPECT_EQ(idsOf(array), c.ids);
        EXPECT_EQ(array.capacity(), 32u);
    }
    // Here the removed element is also the last one, so there is nothing to swap in.
    GrowArray<Record> single = filled(1);
    single.removeSwapLast(0);
    EXPECT_EQ(single.count(), 0u);
}

TEST(GrowArray, CopiesAreDeepAndMovesTransfer)
{
    GrowArray<Record> original = filled(40);
    GrowArray<Record> copy(original);
    EXPECT_NE(copy.data(), original.data());
    EXPECT_EQ(copy.capacity(), 64u);
    copy[0].id = 99;
    EXPECT_EQ(original[0].id, 0);
    EXPECT_EQ(idsOf(copy).size(), 40u);

    GrowArray<Record> assigned = filled(3);
    assigned = original;
    EXPECT_EQ(idsOf(assigned), idsOf(original));
    assigned = assigned;
    EXPECT_EQ(assigned.count(), 40u);

    // Taken before the move, because the source gives up its pointer.
    const Record* storage = original.data();
    GrowArray<Record> moved(std::move(original));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_EQ(original.count(), 0u);
    EXPECT_EQ(original.data(), nullptr);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), storage);
    EXPECT_EQ(assigned.count(), 40u);

    GrowArray<Record> empty, emptyCopy(empty);
    EXPECT_EQ(emptyCopy.data(), nullptr);
}

TEST(GrowArray, ClearKeepsStorageReleaseFreesIt)
{
    GrowArray<Record> array = filled(3);
    array.clear();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 32u);
    EXPECT_EQ(array.append(Record{7, 0}), 0u);
    array.release();
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.data(), nullptr);
    // After a release the index restarts at 0 and growth at 32.
    EXPECT_EQ(array.append(Record{8, 0}), 0u);
    EXPECT_EQ(array.capacity(), 32u);
}
