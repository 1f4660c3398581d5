/*
 * Keeps a two-dimensional grid in one vector, with reads and writes both going through the same
 * checked index calculation.
 */
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace game::formation {

// A rows-by-columns container stored row by row.
template <class T>
class FormationGrid {
public:
    // A zero or negative size gives empty storage, and every later slot access then throws.
    FormationGrid(int rows, int columns)
        : _rows(rows),
          _columns(columns),
          _grid(static_cast<std::size_t>(rows > 0 && columns > 0 ? rows * columns : 0)) {}

    const T& GetSlot(int row, int column) const { return _grid[index(row, column)]; }
    void SetSlot(int row, int column, T value) { _grid[index(row, column)] = std::move(value); }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }

private:
    std::size_t index(int row, int column) const {
        if (row < 0 || row >= _rows || column < 0 || column >= _columns) {
            throw std::out_of_range("FormationGrid: cell outside the grid");
        }
        // With 4 columns, row 2, column 1 is entry 9. Unchecked, column 4 of row 0 would silently
        // land on row 1.
        return static_cast<std::size_t>(row * _columns + column);
    }

    int _rows;
    int _columns;
    std::vector<T> _grid;
};

}  // namespace game::formation
