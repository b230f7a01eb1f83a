// The one model of the graph: the edges as added, in order, under each exercise's rules. Every
// answer the judge expects is computed here; the cases hold none.
#ifndef GRAPHS_JUDGE_MODEL_H
#define GRAPHS_JUDGE_MODEL_H

#include <string>
#include <utility>
#include <vector>

#include "cases.h"

namespace judge {

struct Outcome {
    bool refused = false;
    std::string words; // the refusal's, as addEdge words it
    int value = 0;     // what hasEdge, degree or removeEdge returns
    std::string printed;
    std::vector<int> order; // what bfsOrder returns
};

class Model {
public:
    using List = std::vector<std::pair<int, int>>;

    Model(const Program& program, int vertices, bool weighted);

    void add(int u, int v, int w);
    Outcome apply(const Call& call);
    bool joined(int u, int v) const;
    // u's neighbours in the order a search takes them: the list's order, repeats and self-loops
    // as they stand, or by increasing index along the matrix's row.
    std::vector<int> neighbours(int u) const;
    // The order of a breadth-first search from `start`, each vertex marked as it joins the queue.
    std::vector<int> search(int start) const;
    // Each vertex's distance from `start`, the fewest edges on a path; -1 for one no path reaches.
    std::vector<int> distances(int start) const;

    const std::vector<List>& adjacencyLists() const
    {
        return adjacency;
    }

    const std::vector<std::vector<int>>& matrix() const
    {
        return cells;
    }

private:
    bool bad(int vertex) const;
    List::const_iterator find(int u, int v) const;
    bool remove(int u, int v);
    std::string display() const;

    bool lists;
    bool weights;
    int count;
    std::vector<List> adjacency;
    std::vector<std::vector<int>> cells;
};

} // namespace judge

#endif
