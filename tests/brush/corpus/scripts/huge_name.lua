function param1() return string.rep("x", 2^30), 0, 100, 5 end
function param2() return coroutine.wrap(function() while true do end end)() end