// The graph as Mordix holds it: V x V cells of Mordix's own Cell type, 1 (or true) where two
// vertices are joined. Mordix's matrix is a fixed array whose size, vertexCount, is part of its
// type and fixed when the program is compiled, and which must fit on the stack; so this one is
// allocated on the heap at run time, one row after another, and its cells written here as
// Mordix's addEdge writes them.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "measure.h"
#include "timing.h"
#include "type_name.h"

#define main mordixMain
#include "Mordix/main.cpp"
#undef main

namespace {

// Hands on each neighbour of the vertex whose row this is, as a traversal would: every cell is
// read, and its column written to out, where the count moves past it only if the cell holds 1.
// So the loop takes the same steps whatever a cell holds. Returns the count.
std::size_t handOn(const Cell* const row, const std::size_t size, int* const out)
{
    std::size_t count = 0;
    for (std::size_t v = 0; v < size; ++v) {
        out[count] = static_cast<int>(v);
        count += row[v] != 0 ? 1 : 0;
    }
    return count;
}

} // namespace

std::string cellName()
{
    return typeName<Cell>();
}

Measured measureMatrix(const Workload& work)
{
    const std::size_t size = work.vertices;
    // Value-initialized: every cell starts as 0 (false).
    const std::unique_ptr<Cell[]> cells = std::make_unique<Cell[]>(size * size);
    for (const auto& [u, v] : work.edges) {
        cells[u * size + v] = 1;
        cells[v * size + u] = 1;
    }

    // Every cell read once, in order, before the timing: the caches then hold as much of the
    // matrix as they can, as they hold the lists just built, rather than whatever the writes of
    // the edges left in them, which is all of a dense graph's matrix and little of a sparse one's.
    std::size_t ones = 0;
    for (std::size_t cell = 0; cell < size * size; ++cell) {
        ones += cells[cell] != 0 ? 1 : 0;
    }

    Measured measured{size * size * sizeof(Cell),
                      ones,
                      {},
                      {},
                      std::vector<unsigned char>(work.queries.size()),
                      {}};
    // The measurement's own lookup, one cell, without the index check of exercise 1.
    measured.lookupNs = timeRuns(work.runs, work.queries.size(), [&] {
        for (std::size_t i = 0; i < work.queries.size(); ++i) {
            const auto [u, v] = work.queries[i];
            measured.joined[i] = cells[u * size + v] != 0 ? 1 : 0;
        }
    });

    std::vector<int> out(size);
    std::vector<std::size_t> counts(work.visits.size());
    measured.visitNs = timeRuns(work.runs, work.visits.size(), [&] {
        for (std::size_t i = 0; i < work.visits.size(); ++i) {
            counts[i] = handOn(&cells[work.visits[i] * size], size, out.data());
        }
    });
    for (std::size_t i = 0; i < work.visits.size(); ++i) {
        const std::size_t count = handOn(&cells[work.visits[i] * size], size, out.data());
        measured.neighbours.emplace_back(counts[i], digest(out.data(), count));
    }
    return measured;
}
