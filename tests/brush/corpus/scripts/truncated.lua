function param1() return "a", 0, 100, 5 end
function param2( return