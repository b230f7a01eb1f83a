// Mordix: an undirected graph held as a square adjacency matrix of 0 and 1, one row and one
// column per vertex.
//
// The cell in row u, column v is 1 when u and v are joined. Adding an edge sets both cells, so
// the matrix stays symmetric and remembers neither repeats nor the order of insertion. It uses a
// fixed array and C's standard I/O only: no exceptions, no containers, no dynamic allocation.

#include <cstdio>
#include <cstdlib>

// Rows, columns and vertices alike; part of the parameter types, so no size travels at run time.
constexpr int vertexCount = 4;
// What each cell holds: 1 when its row's vertex and its column's vertex are joined, else 0.
using Cell = bool;
static_assert(vertexCount >= 1, "vertexCount must be at least 1: the matrix has a row per vertex");
static_assert(sizeof(Cell) * vertexCount * vertexCount <= 262144,
              "the matrix must fit in 256 KB to be a local of main: a stack is a few MB or less");

// Records the undirected edge u-v. A bad index stops the program before any cell is touched:
// there is no exception to throw, and going on would write outside the array.
void addEdge(Cell adjMatrix[][vertexCount], const int u, const int v)
{
    if (u < 0 || u >= vertexCount || v < 0 || v >= vertexCount) {
        std::fprintf(stderr, "Mordix: addEdge(%d, %d): vertex index out of range; valid 0 to %d\n",
                     u, v, vertexCount - 1);
        std::exit(1);
    }
    adjMatrix[u][v] = 1;
    adjMatrix[v][u] = 1;
}

// Stops the program as addEdge does, naming the call, unless u and v are both vertices.
void checkVertices(const char* call, const int u, const int v)
{
    if (u < 0 || u >= vertexCount || v < 0 || v >= vertexCount) {
        std::fprintf(stderr, "Mordix: %s: vertex index out of range; valid 0 to %d\n", call,
                     vertexCount - 1);
        std::exit(1);
    }
}

// Whether u and v are joined: the cell in row u, column v. Both are checked before it is read.
bool hasEdge(const Cell adjMatrix[][vertexCount], const int u, const int v)
{
    char call[64];
    std::snprintf(call, sizeof call, "hasEdge(%d, %d)", u, v);
    checkVertices(call, u, v);
    return adjMatrix[u][v] != 0;
}

// How many cells of row u are set: a self-loop counts 1, and a repeat cannot show.
int degree(const Cell adjMatrix[][vertexCount], const int u)
{
    char call[64];
    std::snprintf(call, sizeof call, "degree(%d)", u);
    checkVertices(call, u, u);
    int count = 0;
    for (int j = 0; j < vertexCount; ++j) {
        count += adjMatrix[u][j] != 0 ? 1 : 0;
    }
    return count;
}

// Clears [u][v] and [v][u]; returns whether u and v were joined. Both are checked first.
bool removeEdge(Cell adjMatrix[][vertexCount], const int u, const int v)
{
    char asked[64];
    std::snprintf(asked, sizeof asked, "removeEdge(%d, %d)", u, v);
    checkVertices(asked, u, v);
    const bool there = adjMatrix[u][v] != 0;
    adjMatrix[u][v] = 0;
    adjMatrix[v][u] = 0;
    return there;
}

// Fills `order` with the vertices in the order a breadth-first search from `start` first reaches
// them, taking neighbours by increasing index, and returns how many it reached. A bad start stops
// the program as addEdge does.
int bfsOrder(const Cell adjMatrix[][vertexCount], const int start, int order[])
{
    char call[64];
    std::snprintf(call, sizeof call, "bfsOrder(%d)", start);
    checkVertices(call, start, start);
    // The queue in the order reached, with a spare place at its end for the column written by a
    // cell that adds no vertex once every vertex is reached.
    int queue[vertexCount + 1];
    bool reached[vertexCount] = {};
    queue[0] = start;
    reached[start] = true;
    int count = 1;
    for (int next = 0; next < count; ++next) {
        const Cell* const row = adjMatrix[queue[next]];
        // Every cell of the row is read and its column written at the queue's end, which moves
        // past it only for a neighbour not yet reached: the same steps whatever a cell holds, as
        // in exercise 6's visit. A vertex is marked as it joins the queue, so it joins it once.
        for (int v = 0; v < vertexCount; ++v) {
            const bool joins = (row[v] != 0) & !reached[v];
            queue[count] = v;
            count += joins ? 1 : 0;
            reached[v] = reached[v] | joins;
        }
    }
    for (int i = 0; i < count; ++i) {
        order[i] = queue[i];
    }
    return count;
}

// One line per row. Nothing is flushed here: into a file or a pipe, stdio writes the text out a
// full buffer at a time, and the rest when main flushes at the end.
void displayMatrix(const Cell adjMatrix[][vertexCount])
{
    for (int i = 0; i < vertexCount; ++i) {
        for (int j = 0; j < vertexCount; ++j) {
            std::printf("%d ", adjMatrix[i][j]);
        }
        std::printf("\n");
    }
}

int main()
{
    Cell adjMatrix[vertexCount][vertexCount] = {};
    addEdge(adjMatrix, 0, 1);
    addEdge(adjMatrix, 0, 2);
    addEdge(adjMatrix, 1, 2);
    addEdge(adjMatrix, 2, 3);

    std::printf("Adjacency Matrix Representation\n");
    displayMatrix(adjMatrix);

    // A full disk or a closed standard output must not pass for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::perror("Mordix: write error");
        return 1;
    }
    return 0;
}
