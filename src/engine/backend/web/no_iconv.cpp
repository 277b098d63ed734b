// The browser build's character-set conversion: none. The C library's iconv carries about 100 kB
// (Brotli) of East Asian code pages into the download, and the one caller linked in is the
// mixer's reading of ID3 titles, which the game never asks for (its music is Ogg Vorbis, whose
// comments are UTF-8 already). Every pair is refused the way POSIX allows for an unsupported one,
// so SDL_iconv_string returns null and a tag stays unset. The linker takes these before the C
// library's, which is then left out.
#include <iconv.h>

#include <cerrno>
#include <cstddef>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
  errno = EBADF;
  return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
