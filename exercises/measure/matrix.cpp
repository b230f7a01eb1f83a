// The graph as Mordix holds it: V x V cells of Mordix's own Cell type, 1 (or true) where two
// vertices are joined. Mordix's matrix is a fixed array whose size, vertexCount, is part of its
// type and fixed when the program is compiled, and which must fit on the stack; so this one is
// allocated on the heap at run time, one row after another, and its cells written here as
// Mordix's addEdge writes them.
#include <cstddef>
#include <memory>
#include <vector>

#include "measure.h"
#include "timing.h"

#define main mordixMain
#include "Mordix/main.cpp"
#undef main

Measured measureMatrix(const Workload& work)
{
    const std::size_t size = work.vertices;
    // Value-initialized: every cell starts as 0 (false).
    const std::unique_ptr<Cell[]> cells = std::make_unique<Cell[]>(size * size);
    for (const auto& [u, v] : work.edges) {
        cells[u * size + v] = 1;
        cells[v * size + u] = 1;
    }

    Measured measured{size * size * sizeof(Cell), 0, 0, 0, 0};
    // The measurement's own lookup, one cell, without the index check of exercise 1.
    measured.lookupNs = fastestNs(work.runs, work.queries.size(), [&] {
        long long count = 0;
        for (const auto& [u, v] : work.queries) {
            count += cells[u * size + v] != 0 ? 1 : 0;
        }
        measured.joinedCount = count;
    });
    measured.visitNs = fastestNs(work.runs, work.visits.size(), [&] {
        long long sum = 0;
        for (const int u : work.visits) {
            const Cell* const row = &cells[u * size];
            for (std::size_t v = 0; v < size; ++v) {
                sum += row[v] != 0 ? static_cast<long long>(v) : 0;
            }
        }
        measured.neighbourSum = sum;
    });
    return measured;
}
