/*
 * Paints the grid in two stages: the instances' colours are first copied into the caller's list
 * under the lock, then drawing goes on without it. The world range is stored in markov before the
 * pending click is applied, and the filled squares come after that, so a click shows in the same
 * paint.
 */
#include "display/routing_grid.h"

#include <algorithm>
#include <mutex>
#include <string>

#include <juce_graphics/juce_graphics.h>

#include "composer/markov.h"
#include "display/draw_calls.h"
#include "processor/PluginProcessor.h"
#include "tuning/lirvane.h"

namespace {
constexpr uint32_t yellow = 0xffffff00, green = 0xff00ff00;

}  // namespace

void Instance_colours(std::vector<uint32_t>& colours) {
  // The copy is made under the lock when the list's capacity suffices; otherwise the size is noted
  // and room is made after unlocking. Six instances against a capacity of 4 reserve 10, which
  // leaves space for four more at the next look.
  for (;;) {
    std::size_t needed = 0;
    {
      std::lock_guard<std::mutex> lock(mtx_lirvane);
      if (L_processors.size() <= colours.capacity()) {
        colours.clear();
        // An instance without a tuning gets 0, so list index and grid column stay matched.
        for (const Processor* p : L_processors) colours.push_back(p->tuning1 ? uint32_t(p->tuning1->col) : 0u);
        return;
      }
      needed = L_processors.size();
    }
    colours.reserve(needed + 4);  // outside the lock; instances may come meanwhile, so look again
  }
}

void Paint_grid(Markov& markov, juce::Graphics& g, int width, int height, std::vector<uint32_t>& colours) {
  const int N = markov.N_grid;
  Instance_colours(colours);
  TCanvas c;
  c.width = width, c.height = height;
  // Wide enough for every instance's box, those past the grid's columns included.
  c.x_min = -1, c.x_max = std::max(N, int(colours.size())) + 1, c.y_min = -1, c.y_max = N + 1;
  markov.canvas = {c.x, c.y, c.width, c.height, c.x_min, c.x_max, c.y_min, c.y_max};  // where clicks are read
  g.fillAll(juce::Colour(0xff000000));
  for (int i = 0; i <= N; ++i) Draw_line(c, g, i, 0, i, N, yellow, 1, 1);
  Draw_text(c, g, -1, -0.5, "Plugin", 0.03, 0xffff0000, 11);
  for (std::size_t i = 0; i < colours.size(); ++i) Draw_box(c, g, i + 0.2, -0.2, i + 0.8, -0.8, yellow, colours[i]);
  for (int i = 0; i <= N; ++i) Draw_line(c, g, 0, i, N, i, yellow, 1, 1);
  Draw_text(c, g, -1, N, "Graph", 0.03, green, 11);
  for (int j = 0; j < N; ++j) Draw_text(c, g, -0.9, j + 0.5, std::to_string(j) + ":", 0.04, green, 11);
  markov.Apply_click();
  const int columns = std::min(N, int(markov.grid_plugins.size()));
  for (int col = 0; col < columns; ++col) {
    const auto& column = markov.grid_plugins[std::size_t(col)];
    for (int r = 0; r < std::min(N, int(column.size())); ++r)
      if (column[std::size_t(r)] == 1) Draw_box(c, g, col + 0.1, r + 0.1, col + 0.9, r + 0.9, yellow, yellow);
  }
}
