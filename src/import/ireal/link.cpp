/*
 * Finds iReal links anywhere in a text and turns each one into songs. links_in finds each scheme
 * and cuts out the body, which is still percent-encoded. read_links decodes each body and passes
 * it to read_scrambled or read_plain, chosen by the scheme. Both split the body on '=' and append
 * songs to one shared vector in link order. Music from either scheme has its short forms spelled
 * out, and scrambled music is unshuffled first.
 */
#include "import/ireal/link.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "import/ireal/unscramble.h"

namespace sorvo::import {

namespace {

constexpr std::string_view scrambled_scheme = "irealb://";
constexpr std::string_view plain_scheme = "irealbook://";
constexpr std::string_view music_prefix = "1r34LbKcu7";
constexpr std::string_view link_ends = "\" \t\r\n<>";

struct Link {
  std::string_view body;  // after the scheme, still percent-encoded
  bool scrambled;
};

std::vector<Link> links_in(std::string_view text) {
  std::vector<Link> links;
  // Searching again from at + 1 moves past each hit, so every occurrence is tried, even one inside
  // an earlier link's body. A hit that matches neither scheme is passed over.
  for (std::size_t at = text.find("ireal"); at != std::string_view::npos; at = text.find("ireal", at + 1)) {
    std::string_view rest = text.substr(at);
    // At most one scheme can match, since after "irealb" one goes on with ':' and the other with
    // 'o'.
    for (auto [scheme, scrambled] : {std::pair{scrambled_scheme, true}, std::pair{plain_scheme, false}}) {
      if (!rest.starts_with(scheme)) continue;
      rest.remove_prefix(scheme.size());
      // A link with no end character runs to the end of the text.
      links.push_back({rest.substr(0, rest.find_first_of(link_ends)), scrambled});
      break;
    }
  }
  return links;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes the byte; a '%' not followed by two hex digits stays.
std::string percent_decoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must lie inside the text, so "%41" becomes 'A', while "%zz" and a "%4" at
    // the very end are kept as written.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // Always yields at least one piece, and n separators give n + 1 pieces: "a==b" split on "="
  // gives "a", "", "b", and an empty text gives one empty piece.
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + separator.size();
  }
}

std::optional<int> tempo_of(std::string_view field) {
  int tempo = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), tempo);
  // The whole field must be a positive number: "120" gives 120, while "", "120x" and "0" give no
  // tempo.
  if (error != std::errc() || end != field.data() + field.size() || tempo <= 0) return std::nullopt;
  return tempo;
}

std::string_view field(const std::vector<std::string_view>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string_view();
}

// Title, composer, (empty), style, key, transpose, music, groove, tempo,
// repeats. The music is found by its prefix, so a song whose fields are
// shifted still yields its chart; a song without it has an empty chart.
IrealSong scrambled_song(std::string_view piece) {
  std::vector<std::string_view> fields = split(piece, "=");
  auto music = std::ranges::find_if(fields, [](std::string_view f) { return f.starts_with(music_prefix); });
  // Equals fields.size() when no field holds the music, and it is used only when one does.
  std::size_t music_index = static_cast<std::size_t>(music - fields.begin());
  IrealSong song{std::string(field(fields, 0)), std::string(field(fields, 1)), std::string(field(fields, 3)),
                 std::string(field(fields, 4)), "", std::nullopt};
  if (music != fields.end()) {
    song.music = expand_short_forms(unscramble(*music));
    // The tempo stands two fields after the music, past the groove.
    song.tempo = tempo_of(field(fields, music_index + 2));
  }
  return song;
}

void read_scrambled(std::string_view body, std::vector<IrealSong>& songs) {
  std::vector<std::string_view> pieces = split(body, "===");
  // A body without "===" is a single piece, a song, and keeps it.
  if (pieces.size() > 1) pieces.pop_back();
  for (std::string_view piece : pieces) {
    if (!piece.empty()) songs.push_back(scrambled_song(piece));
  }
}

// Title, composer, style, key, "n", music, six fields a song, one song after
// the other; a shorter rest names the playlist. Empty fields between songs
// (a "===" separator) are passed over.
void read_plain(std::string_view body, std::vector<IrealSong>& songs) {
  std::vector<std::string_view> fields = split(body, "=");
  std::size_t at = 0;
  while (true) {
    while (at < fields.size() && fields[at].empty()) ++at;
    // The empty fields are passed over before this check, so a trailing separator or a short
    // playlist name ends the loop. The index never passes fields.size(), so the subtraction cannot
    // wrap.
    if (fields.size() - at < 6) return;
    songs.push_back({std::string(fields[at]), std::string(fields[at + 1]), std::string(fields[at + 2]),
                     std::string(fields[at + 3]), expand_short_forms(fields[at + 5]), std::nullopt});
    at += 6;
  }
}

}  // namespace

bool holds_links(std::string_view text) {
  return text.find(scrambled_scheme) != std::string_view::npos || text.find(plain_scheme) != std::string_view::npos;
}

std::vector<IrealSong> read_links(std::string_view text) {
  std::vector<IrealSong> songs;
  for (const Link& link : links_in(text)) {
    // Songs copy their fields out of this decoded string as std::string, so nothing they hold
    // points into it after it is gone.
    std::string body = percent_decoded(link.body);
    if (link.scrambled) {
      read_scrambled(body, songs);
    } else {
      read_plain(body, songs);
    }
  }
  return songs;
}

}  // namespace sorvo::import
