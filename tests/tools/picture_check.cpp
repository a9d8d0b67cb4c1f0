// picture_check WIDTH HEIGHT PIXELS: the display tests' look at a shown frame,
// for a screenshot taken by others: the page's by a browser, a kiosk's by its
// compositor (PIXELS: 8-bit RGB, row by row from the top).
// Prints the step whose centres the picture shows, or what is wrong with it.

#include "picture_matching.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_check WIDTH HEIGHT PIXELS\n");
        return 2;
    }
    Image image;
    image.width = std::atoi(argv[1]);
    image.height = std::atoi(argv[2]);
    std::ifstream file(argv[3], std::ios::binary);
    image.rgb.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (image.width <= 0 || image.height <= 0 || image.rgb.size() != std::size_t{3} * image.width * image.height) {
        std::fprintf(stderr, "%s does not hold %s x %s RGB pixels\n", argv[3], argv[1], argv[2]);
        return 2;
    }
    const std::string problems = pictureProblems(image);
    if (!problems.empty()) {
        std::printf("%s\n", problems.c_str());
        return 1;
    }
    const CentreMatch match = matchCentres(image, 4000);
    std::printf("step %d: %d centres in the picture, all on black\n", match.step, match.visible);
}
