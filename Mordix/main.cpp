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
using Cell = int;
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
