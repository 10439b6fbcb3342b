function param1() return "ÿşÃ", 0, 100, 5 end
function default_size() return 1e308, -1e308 end