// Compiled as a window would be (with the kit's include folders and definitions): the build must
// stop at the private header named by QUORVIA_PROBED_HEADER.
#include QUORVIA_PROBED_HEADER

int main()
{
    return 0;
}
