// The one home of stb_rect_pack's implementation.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
