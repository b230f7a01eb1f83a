// Mordix: an undirected graph held as a square adjacency matrix of 0 and 1, one row and one
// column per vertex.
//
// The cell in row u, column v is 1 when u and v are joined. Adding an edge sets both cells, so
// the matrix stays symmetric and remembers neither repeats nor the order of insertion.
//
// Lirvane/main.cpp holds this graph as neighbour lists; Tandrel/main.cpp, a weighted one.
// This one uses a fixed array and C's standard I/O only: no exceptions, no containers, no
// dynamic allocation.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Rows, columns and vertices alike; part of the parameter types, so no size travels at run time.
constexpr int vertexCount = 4;
static_assert(vertexCount >= 1, "vertexCount must be at least 1: the matrix has a row per vertex");

// adjMatrix is the matrix itself, passed as the address of its first row: each row is an array of
// vertexCount cells, and the number of rows is not passed.
//
// Records the undirected edge u-v. An index outside the matrix stops the program before any cell
// is touched: there is no exception to throw, and going on would write outside the array.
void addEdge(int adjMatrix[][vertexCount], const int u, const int v)
{
    if (u < 0 || u >= vertexCount || v < 0 || v >= vertexCount) {
        std::fprintf(stderr, "Mordix: addEdge(%d, %d): vertex index out of range; valid 0 to %d\n",
                     u, v, vertexCount - 1);
        std::exit(EXIT_FAILURE);
    }
    adjMatrix[u][v] = 1;
    adjMatrix[v][u] = 1;
}

// One line per row. Nothing is flushed here: into a file or a pipe, stdio writes the text out a
// full buffer at a time, and the rest when main flushes at the end.
void displayMatrix(const int adjMatrix[][vertexCount])
{
    for (int i = 0; i < vertexCount; ++i) {
        for (int j = 0; j < vertexCount; ++j) {
            std::printf("%d ", adjMatrix[i][j]);
        }
        std::printf("\n");
    }
}

// main's exit status: 0 once everything written has reached standard output, otherwise 1, after
// one line on standard error that gives the reason (errno, set by the write that failed). Into a
// file or a pipe nothing has left the buffer before this flush, so this is where a full disk or a
// closed standard output shows.
int exitStatus(std::FILE* out)
{
    if (std::fflush(out) == 0 && std::ferror(out) == 0) {
        return EXIT_SUCCESS;
    }
    const int reason = errno;
    std::fprintf(stderr, "Mordix: write error%s%s\n", reason != 0 ? ": " : "",
                 reason != 0 ? std::strerror(reason) : "");
    return EXIT_FAILURE;
}

int main()
{
    int adjMatrix[vertexCount][vertexCount] = {};

    addEdge(adjMatrix, 0, 1);
    addEdge(adjMatrix, 0, 2);
    addEdge(adjMatrix, 1, 2);
    addEdge(adjMatrix, 2, 3);

    std::printf("Adjacency Matrix Representation\n");
    displayMatrix(adjMatrix);

    return exitStatus(stdout);
}
