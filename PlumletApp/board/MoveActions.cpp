/*
 * Finds the ids beside a row; a position outside the list, such as the end index of a failed
 * search, yields neither.
 */
#include "board/MoveActions.h"

MoveNeighbours moveNeighbours(const QList<TodoItem> &visible, qsizetype position)
{
    MoveNeighbours neighbours;
    if (position < 0 || position >= visible.size())
        return neighbours;
    if (position >= 1)
        neighbours.above = visible[position - 1].id;
    if (position + 1 < visible.size())
        neighbours.below = visible[position + 1].id;
    return neighbours;
}
