#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "render/changed_rows.h"

namespace kov {
namespace {

struct RowPart {
    int y;
    int nLeft;
    int nRight;
    bool operator==(const RowPart&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowPart& part)
{
    return out << "row " << part.y << " [" << part.nLeft << "," << part.nRight << ")";
}

std::vector<RowPart> TakeParts(ChangedRows& rows, const QRect& rect, QRect* pRectTaken = nullptr)
{
    std::vector<RowPart> parts;
    const QRect rectTaken = rows.Take(rect, [&](int y, int nLeft, int nRight) { parts.push_back({y, nLeft, nRight}); });
    if (pRectTaken != nullptr)
        *pRectTaken = rectTaken;
    return parts;
}

struct TakeCase {
    std::vector<QRect> added;
    QRect rectTaken;
    std::vector<RowPart> firstParts; // handed on by the take
    QRect rectReported;
    std::vector<RowPart> leftParts; // what a take of the whole area then finds
};

class ChangedRowsTake : public testing::TestWithParam<TakeCase> {};

// A take hands on the changed part of each row inside its rectangle and
// forgets it; a row changed on both sides of it keeps the whole span.
TEST_P(ChangedRowsTake, HandsOnTheChangedPartsAndForgetsWhatItCovered)
{
    const TakeCase& test = GetParam();
    ChangedRows rows(20, 6);
    for (const QRect& rect : test.added)
        rows.Add(rect);
    QRect rectReported;
    EXPECT_EQ(TakeParts(rows, test.rectTaken, &rectReported), test.firstParts);
    EXPECT_EQ(rectReported, test.rectReported);
    EXPECT_EQ(TakeParts(rows, QRect(0, 0, 20, 6)), test.leftParts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRowsTake,
    testing::Values(
        // Two rectangles in one row make one span from the first to the last.
        TakeCase{{QRect(2, 1, 3, 1), QRect(10, 1, 2, 1)}, QRect(0, 0, 20, 6), {{1, 2, 12}}, QRect(2, 1, 10, 1), {}},
        // Past the edges: only what lies inside.
        TakeCase{{QRect(-5, 4, 8, 5)}, QRect(0, 0, 20, 6), {{4, 0, 3}, {5, 0, 3}}, QRect(0, 4, 3, 2), {}},
        // A take of the left part: the right part stays.
        TakeCase{{QRect(4, 2, 10, 1)}, QRect(0, 0, 8, 6), {{2, 4, 8}}, QRect(4, 2, 4, 1), {{2, 8, 14}}},
        // Of the right part: the left part stays.
        TakeCase{{QRect(4, 2, 10, 1)}, QRect(9, 2, 11, 1), {{2, 9, 14}}, QRect(9, 2, 5, 1), {{2, 4, 9}}},
        // Through the middle: the whole span stays.
        TakeCase{{QRect(4, 2, 10, 1)}, QRect(6, 0, 2, 6), {{2, 6, 8}}, QRect(6, 2, 2, 1), {{2, 4, 14}}},
        // Rows outside the take are left alone.
        TakeCase{{QRect(1, 0, 2, 6)},
                 QRect(0, 2, 20, 2),
                 {{2, 1, 3}, {3, 1, 3}},
                 QRect(1, 2, 2, 2),
                 {{0, 1, 3}, {1, 1, 3}, {4, 1, 3}, {5, 1, 3}}},
        // Nothing changed there: nothing handed on, nothing reported.
        TakeCase{{QRect(1, 0, 2, 6)},
                 QRect(5, 0, 10, 6),
                 {},
                 QRect(),
                 {{0, 1, 3}, {1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}, {5, 1, 3}}}));

struct BoundsCase {
    std::vector<QRect> added;
    QRect rectTaken; // then taken
    QRect rectBoundsAfterAdds;
    QRect rectBoundsAfterTake;
};

class ChangedRowsBounds : public testing::TestWithParam<BoundsCase> {};

// The bounds are those of the spans still held; empty exactly when nothing
// is, which is asked without walking the rows.
TEST_P(ChangedRowsBounds, SurroundWhatIsStillChanged)
{
    const BoundsCase& test = GetParam();
    ChangedRows rows(20, 6);
    EXPECT_TRUE(rows.IsEmpty());
    for (const QRect& rect : test.added)
        rows.Add(rect);
    EXPECT_EQ(rows.Bounds(), test.rectBoundsAfterAdds);
    EXPECT_EQ(rows.IsEmpty(), test.rectBoundsAfterAdds.isEmpty());
    TakeParts(rows, test.rectTaken);
    EXPECT_EQ(rows.Bounds(), test.rectBoundsAfterTake);
    EXPECT_EQ(rows.IsEmpty(), test.rectBoundsAfterTake.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRowsBounds,
    testing::Values(
        // Nothing, or only rectangles without area or outside.
        BoundsCase{{}, QRect(0, 0, 20, 6), QRect(), QRect()},
        BoundsCase{{QRect(3, 1, 0, 4), QRect(5, 2, 4, 0), QRect(25, 0, 3, 3)}, QRect(0, 0, 20, 6), QRect(), QRect()},
        // Two rectangles far apart, and a take of one of them.
        BoundsCase{{QRect(2, 1, 3, 1), QRect(10, 4, 2, 2)}, QRect(0, 0, 20, 3), QRect(2, 1, 10, 5), QRect(10, 4, 2, 2)},
        // Taken whole, and added to the same rows twice.
        BoundsCase{{QRect(2, 1, 3, 2), QRect(4, 1, 6, 1)}, QRect(0, 0, 20, 6), QRect(2, 1, 8, 2), QRect()},
        // Taken through the middle: the whole span stays.
        BoundsCase{{QRect(4, 2, 10, 1)}, QRect(6, 0, 2, 6), QRect(4, 2, 10, 1), QRect(4, 2, 10, 1)},
        // Taken on the right: the left part stays.
        BoundsCase{{QRect(4, 2, 10, 2)}, QRect(9, 0, 11, 6), QRect(4, 2, 10, 2), QRect(4, 2, 5, 2)}));

TEST(ChangedRows, ARowTakenWholeIsFoundAgainOnlyWhenChangedAgain)
{
    ChangedRows rows(20, 6);
    rows.Add(QRect(3, 3, 4, 1));
    EXPECT_EQ(TakeParts(rows, QRect(0, 0, 20, 6)), (std::vector<RowPart>{{3, 3, 7}}));
    rows.Add(QRect(15, 3, 2, 1));
    EXPECT_EQ(TakeParts(rows, QRect(0, 0, 20, 6)), (std::vector<RowPart>{{3, 15, 17}}));
}

} // namespace
} // namespace kov
