// The graph as Mordix holds it, searched with Mordix's own bfsOrder: included by each
// matrix-<V>.cpp that the build writes, inside its namespace and after Mordix's source with
// vertexCount set to V, so that it includes nothing itself. The matrix is on the heap: at 4096
// vertices it is 64 MB of int cells, far more than a stack holds.

// The matrix's search, a template so that only a bfsOrder that exists is called.
template <class C> Searched searchMatrix(const Graph& graph)
{
    // Value-initialized: every cell starts as 0 (false). Filled by Mordix's own addEdge.
    const std::unique_ptr<C[][vertexCount]> matrix =
        std::make_unique<C[][vertexCount]>(vertexCount);
    for (const auto& [u, v] : graph.edges) {
        addEdge(matrix.get(), u, v);
    }
    const C(*const cells)[vertexCount] = matrix.get();
    std::vector<int> order(vertexCount);
    const int reached = bfsOrder(cells, 0, order.data());
    order.resize(reached < 0 ? 0 : reached);
    Searched searched{order, static_cast<long long>(order.size()) * vertexCount, {}, true, false};
    // Each count is kept, so that no search can be left out.
    std::vector<int> counts(graph.searches);
    std::vector<int> scratch(vertexCount);
    searched.searchNs = timeRuns(graph.runs, graph.searches, [&] {
        for (std::size_t i = 0; i < graph.searches; ++i) {
            counts[i] = bfsOrder(cells, 0, scratch.data());
        }
    });
    for (const int count : counts) {
        searched.same = searched.same && count == reached;
    }
    return searched;
}

constexpr bool written =
    !std::is_same_v<decltype(bfsOrder(std::declval<const Cell (*)[vertexCount]>(), 0,
                                      std::declval<int*>())),
                    NotWritten>;

std::string matrixCellName()
{
    return typeName<Cell>();
}

bool matrixWritten()
{
    return written;
}

Searched matrixSearch(const Graph& graph)
{
    if constexpr (written) {
        return searchMatrix<Cell>(graph);
    } else {
        return Searched{};
    }
}
