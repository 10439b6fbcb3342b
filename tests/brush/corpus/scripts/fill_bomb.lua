-- Asks for minutes of filling in a few thousand steps of its own: a million curves across the
-- layer, then a million-point polygon.
function main(x, y, p)
  bs_bezier_begin(0, 0)
  for i = 1, 200000 do bs_bezier_c(0, 0, 4000, 4000, 0, 4000, 4000, i % 4000) end
  bs_fill(0, 0, 0, 255)
  for i = 1, 1000000 do bs_polygon((i % 2) * 4000, i % 4000) end
  bs_fill(0, 0, 0, 255)
  return 1
end
